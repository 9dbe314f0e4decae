// The framework's 58 call objects: succeeded(<result>) at method index 0
// and failed(QSharedPointer<Ice::Exception>) at index 1, with the result
// spelled as the queued signal needs it. The expected signatures are the
// published table, written out here by hand.
#include <korrin/proxies_accessrights.h>
#include <korrin/proxies_filetransfer.h>
#include <korrin/proxies_hsetmanager.h>
#include <korrin/proxies_master.h>
#include <korrin/proxies_nodeinfo.h>
#include <korrin/proxies_sessionManager.h>
#include <korrin/proxies_usermanager.h>

#include <QtTest>

#include <CallObjectLayout.h>

namespace
{

// One expected call object. The strings are literals and the meta-object is a static of its class,
// so a row owns nothing and no call object has to be created for the check.
struct Row
{
    const QMetaObject* meta;
    // Doubles as the data row's tag, so a failure names the class it belongs to.
    const char* className;
    const char* succeeded;
};

// Both the class to inspect and its expected name come from one token.
// ROW(Callback_ProxyMaster_addNode, "succeeded(bool)") points at that class's staticMetaObject and
// expects the name "Korrin::Callback_ProxyMaster_addNode", because adjacent literals are joined. A
// misspelt class therefore fails to compile.
#define ROW(cls, sig) Row{&Korrin::cls::staticMetaObject, "Korrin::" #cls, sig}

// The spelling of the argument types is part of the expectation. Qt looks up a queued argument's
// meta type by its text, so "::Korrin::LongList" and "Korrin::LongList" are different names
// although the compiler sees one type. The order of the rows carries no meaning.
const Row rows[] = {
    ROW(Callback_ProxyMaster_addNode, "succeeded(bool)"),
    ROW(Callback_ProxyMaster_removeNode, "succeeded()"),
    ROW(Callback_ProxyMaster_getAuthManager, "succeeded(::Korrin::AuthManagerPrx)"),
    ROW(Callback_ProxyMaster_getSessionManager, "succeeded(::Korrin::SessionManagerPrx)"),
    ROW(Callback_ProxyMaster_getUserManager, "succeeded(::Korrin::UserManagerPrx)"),
    ROW(Callback_ProxyMaster_getNodeInfoMap, "succeeded(::Korrin::NodeInfoMap)"),
    ROW(Callback_ProxyMaster_getKorrinVersionInfo, "succeeded(::Korrin::VersionInfo)"),
    ROW(Callback_ProxyMaster_getSystemInfo, "succeeded(::Korrin::SystemInfo)"),
    ROW(Callback_ProxyMaster_getServiceInfo, "succeeded(::Korrin::ServiceInfo)"),
    ROW(Callback_ProxyMaster_getName, "succeeded(QString)"),
    ROW(Callback_ProxyMaster_getACLManager, "succeeded(::Korrin::ACLManagerPrx)"),
    ROW(Callback_ProxyMaster_getHSetManager, "succeeded(::Korrin::HSetManagerPrx)"),
    ROW(Callback_ProxyMaster_getCapabilitiesFlags, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyNodeInfo_getName, "succeeded(QString)"),
    ROW(Callback_ProxyNodeInfo_getKorrinVersionInfo, "succeeded(::Korrin::VersionInfo)"),
    ROW(Callback_ProxyNodeInfo_getSystemInfo, "succeeded(::Korrin::SystemInfo)"),
    ROW(Callback_ProxyNodeInfo_getServiceInfo, "succeeded(::Korrin::ServiceInfo)"),
    ROW(Callback_ProxySessionManager_disconnectUser, "succeeded()"),
    ROW(Callback_ProxySessionManager_getSessions, "succeeded(::Korrin::SessionList)"),
    ROW(Callback_ProxySessionManager_getSession, "succeeded(::Korrin::SessionPrx)"),
    ROW(Callback_ProxyUserManager_addUser, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyUserManager_cloneUser, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyUserManager_deleteUser, "succeeded(bool)"),
    ROW(Callback_ProxyUserManager_getUser, "succeeded(::Korrin::UserPtr)"),
    ROW(Callback_ProxyUserManager_updateUser, "succeeded(bool)"),
    ROW(Callback_ProxyUserManager_addGroup, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyUserManager_deleteGroup, "succeeded(bool)"),
    ROW(Callback_ProxyUserManager_getGroup, "succeeded(::Korrin::GroupPtr)"),
    ROW(Callback_ProxyUserManager_updateGroup, "succeeded(bool)"),
    ROW(Callback_ProxyUserManager_addApiKey, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyUserManager_deleteApiKey, "succeeded(bool)"),
    ROW(Callback_ProxyUserManager_getApiKey, "succeeded(::Korrin::ApiKeyPtr)"),
    ROW(Callback_ProxyUserManager_updateApiKey, "succeeded(bool)"),
    ROW(Callback_ProxyUserManager_getUsers, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyUserManager_getGroups, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyUserManager_getApiKeys, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyFileTransfer_readFile, "succeeded(::Korrin::ByteArray)"),
    ROW(Callback_ProxyFileTransfer_writeFile, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyFileTransfer_removeFile, "succeeded(bool)"),
    ROW(Callback_ProxyFileTransfer_finishTransfer, "succeeded()"),
    ROW(Callback_ProxyFileTransfer_getSize, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyFileTransfer_getFileName, "succeeded(QString)"),
    ROW(Callback_ProxyFileTransfer_beginStream, "succeeded(bool)"),
    ROW(Callback_ProxyHSetManager_addHSet, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyHSetManager_updateHSet, "succeeded(bool)"),
    ROW(Callback_ProxyHSetManager_removeHSet, "succeeded(bool)"),
    ROW(Callback_ProxyHSetManager_getHSet, "succeeded(::Korrin::HierarchicalSet)"),
    ROW(Callback_ProxyHSetManager_getHSets, "succeeded(::Korrin::HierarchicalSetList)"),
    ROW(Callback_ProxyACLManager_getRegisteredRights, "succeeded(::Korrin::AccessRightList)"),
    ROW(Callback_ProxyACLManager_getTargetTypes, "succeeded(::Korrin::StringStringMap)"),
    ROW(Callback_ProxyACLManager_getACL, "succeeded(::Korrin::AccessControlList)"),
    ROW(Callback_ProxyACLManager_getSubjectsForTarget, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyACLManager_setACL, "succeeded(bool)"),
    ROW(Callback_ProxyACLManager_removeACL, "succeeded(bool)"),
    ROW(Callback_ProxyACLManager_targetRemoved, "succeeded()"),
    ROW(Callback_ProxyACLManager_subjectRemoved, "succeeded()"),
    ROW(Callback_ProxyACLManager_testRightForObject, "succeeded(bool)"),
    ROW(Callback_ProxyACLManager_testRight, "succeeded(bool)"),
};

#undef ROW

} // namespace

// The data function hands over only an index and the test looks the row up again in the table, so
// the two must keep using the same array.
class tst_CallbackProxies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void methodTable_data()
    {
        // An int is already known to Qt's meta type system, while Row would have to be declared to
        // it before it could be a column.
        QTest::addColumn<int>("row");
        for(int i = 0; i < int(sizeof(rows) / sizeof(rows[0])); ++i)
        {
            QTest::newRow(rows[i].className) << i;
        }
    }

    void methodTable()
    {
        QFETCH(int, row);
        const Row& r = rows[row];
        // The helper's own checks can only return from the helper when they fail, not from this
        // function.
        verifyCallObjectLayout(r.meta, r.className, r.succeeded);
        // Without this test the comparisons below would still run after a failed layout check.
        if(QTest::currentTestFailed())
        {
            return;
        }
        const QMetaObject* meta = r.meta;
        // The count includes inherited properties and the offset is where the class's own begin. A
        // direct QObject subclass without properties gives 1 - 1 = 0, the one being objectName.
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 0);
        // The same subtraction for enumerators: inherited ones do not count, only those the class
        // declares itself.
        QCOMPARE(meta->enumeratorCount() - meta->enumeratorOffset(), 0);
    }

    void fiftyEightCallObjects()
    {
        // The table test runs once per row, so a row deleted by mistake would go unnoticed there.
        // Adding or removing a call object means changing the table and this number together.
        QCOMPARE(int(sizeof(rows) / sizeof(rows[0])), 58);
    }
};

// Runs under a plain QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_CallbackProxies)
#include "tst_callbackproxies.moc"
