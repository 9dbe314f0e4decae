// Catalog items, entries, folders, entity entries and wire entries, built on
// Slice objects made here: setters and their results, flags, clones, the
// live-status updater's ordering and the entry factory's choice of class.
#include <ClientTestSupport.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryInfoUpdater.h>
#include <libvsrclient/EntryFactory.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/WireEntry.h>

#include <IceUtil/Exception.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using VsrClient::CatalogItem;
using VsrClient::EntityEntry;
using VsrClient::FolderEntry;
using VsrClient::WireEntry;

// The argument is a base pointer so that one test column can hold calls on CatalogItem,
// EntityEntry and WireEntry alike. A call that needs a derived class downcasts by itself, so the
// object passed in must really be of that class.
typedef std::function<void(CatalogItem*)> ItemCall;
// QTest columns store their values in QVariant, which needs these declarations at global scope and
// ahead of the first addColumn or QFETCH that uses the type. With the element type declared, Qt
// also accepts a QList of it, which the ACL tests rely on.
Q_DECLARE_METATYPE(ItemCall)
Q_DECLARE_METATYPE(Vsr::EntityEntryPtr)
Q_DECLARE_METATYPE(Korrin::AccessControlList)

namespace
{

// Tests usually keep the returned handle: an item built on it shares the same Slice object, so a
// setter's effect can be read here and a field changed here shows up in the item. The default id
// is not 0, because isNew() answers true for id 0.
Vsr::FolderPtr folderData(qlonglong id = 7, const QString& name = QStringLiteral("Servers"))
{
    Vsr::FolderPtr folder = new Vsr::Folder;
    folder->id = id;
    folder->name = name;
    return folder;
}

// T must have the fields of an entity entry. The caller gets a handle of the concrete type, and
// turning it into an EntityEntryPtr keeps the object's real type, which the flag, clone and
// factory tests depend on. Fields not set here keep what the Slice constructor gives them.
template <typename T>
IceInternal::Handle<T> entryData(qlonglong id = 42)
{
    IceInternal::Handle<T> entry = new T;
    entry->id = id;
    entry->name = QStringLiteral("debian-web");
    entry->uuid = QStringLiteral("6f1c3a52-9d3e-4b8e-a1c4-2f0d5e7b9a10");
    entry->path = QStringLiteral("servers/debian-web");
    return entry;
}

// The target is the same in each list made here, so two lists from this helper can differ only in
// subject, rights or hierarchical set id.
Korrin::AccessControlList acl(const QString& subject, const Korrin::LongList& rights, qlonglong hSetId = 1)
{
    Korrin::AccessControlList list;
    list.target = QStringLiteral("veslora.entityentry.42");
    list.subject = subject;
    list.rights = rights;
    list.hSetId = hSetId;
    return list;
}

// An entity entry of a kind this client has no class for.
class FutureEntry : public Vsr::EntityEntry
{
public:
    // The result is a reference, so the string is a function-local static that outlives the call.
    // The object thereby reports a type id of its own, not that of its base.
    const std::string& ice_id(const Ice::Current& = Ice::emptyCurrent) const override
    {
        static const std::string id("::Vsr::FutureEntry");
        return id;
    }
};


} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which it calls first to
// fill the table for the slot of the same name. There is no shared fixture: each test builds its
// own Slice objects and items, so the tests may run in any order or alone.
class TestEntries : public QObject
{
    Q_OBJECT

private slots:
    void stringSetters_data();
    void stringSetters();
    void tags_data();
    void tags();
    void acls_data();
    void acls();
    void replaceAclsAndSetData();
    void withoutData_data();
    void withoutData();
    void folder();
    void folderClone();
    void entityEntryFlags_data();
    void entityEntryFlags();
    void entityEntrySetters();
    void entityEntryClone();
    void entityEntryCloneWithoutData();
    void infoUpdater_data();
    void infoUpdater();
    void infoUpdaterDroppedWithEntry();
    void wireValues_data();
    void wireValues();
    void wireOfAnotherKind();
    void wireEndNames();
    void factoryChoosesTheKindsClass_data();
    void factoryChoosesTheKindsClass();
    void factoryWithoutParentOrData();
};

// setName refuses a blank name; setShortName and setDescription never refuse.
// Every setter answers 2 for the current value, and its change wrapper is
// true exactly when the setter answered 0.
void TestEntries::stringSetters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");

    QTest::newRow("name: new") << "name" << "Servers" << "Web" << 0 << "Web";
    QTest::newRow("name: same") << "name" << "Servers" << "Servers" << 2 << "Servers";
    // Names are compared with case, so changing only "S" to "s" counts as a change and answers 0,
    // not 2.
    QTest::newRow("name: other case") << "name" << "Servers" << "servers" << 0 << "servers";
    QTest::newRow("name: blanks") << "name" << "Servers" << "  \t " << 1 << "Servers";
    QTest::newRow("name: empty") << "name" << "Servers" << "" << 1 << "Servers";
    // The blank check only decides whether to refuse. An accepted name is stored with its outer
    // blanks, so " Web " stays five characters long.
    QTest::newRow("name: kept untrimmed") << "name" << "Servers" << " Web " << 0 << " Web ";
    QTest::newRow("short name: new") << "shortName" << "" << "srv" << 0 << "srv";
    QTest::newRow("short name: same") << "shortName" << "srv" << "srv" << 2 << "srv";
    QTest::newRow("short name: empty") << "shortName" << "srv" << "" << 0 << "";
    QTest::newRow("description: new") << "description" << "" << "Web servers" << 0 << "Web servers";
    QTest::newRow("description: same") << "description" << "a" << "a" << 2 << "a";
    // Two blanks are a valid description and replace "a", whereas the same kind of text is refused
    // as a name.
    QTest::newRow("description: blanks") << "description" << "a" << "  " << 0 << "  ";
}

void TestEntries::stringSetters()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, value);
    QFETCH(int, result);
    QFETCH(QString, after);

    // Each row runs twice, once through the plain setter and once through its change wrapper. Data
    // and folder are made anew each time, since after the first pass the field would already hold
    // the new value and the wrapper would report no change.
    for (bool wrapper : {false, true}) {
        Vsr::FolderPtr data = folderData();
        FolderEntry folder(data, nullptr);
        // No row expects -1, so a run in which the setter's answer was not stored cannot pass by
        // accident.
        int got = -1;
        bool changed = false;
        if (field == QLatin1String("name")) {
            // The starting value is written straight into the Slice object after the folder was
            // built on it. This works because the folder reads the shared object and keeps no copy
            // of the field.
            data->name = before;
            if (wrapper)
                changed = folder.changeName(value);
            else
                got = folder.setName(value);
            QCOMPARE(folder.name(), after);
        } else if (field == QLatin1String("shortName")) {
            data->shortName = before;
            if (wrapper)
                changed = folder.changeShortName(value);
            else
                got = folder.setShortName(value);
            QCOMPARE(folder.shortName(), after);
        } else {
            data->description = before;
            if (wrapper)
                changed = folder.changeDescription(value);
            else
                got = folder.setDescription(value);
            QCOMPARE(folder.description(), after);
        }
        // A refusal (1) and an unchanged value (2) both have to come out as false from the
        // wrapper. For the row "name: blanks" the result is 1, so changed must be false.
        if (wrapper)
            QCOMPARE(changed, result == 0);
        else
            QCOMPARE(got, result);
    }
}

void TestEntries::tags_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("shown");

    // Empty pieces go before the trimming, not after it: "a,,b" loses its middle piece, while in
    // "a, ,b" the middle piece is a blank, survives the split and is then trimmed to an empty tag.
    QTest::newRow("empty pieces dropped") << QStringList() << "a,,b" << 0 << QStringList{"a", "b"} << "a, b";
    QTest::newRow("blank piece kept empty")
        << QStringList() << "a, ,b" << 0 << QStringList{"a", "", "b"} << "a, , b";
    QTest::newRow("pieces trimmed") << QStringList() << " web ,  lab" << 0 << QStringList{"web", "lab"} << "web, lab";
    // Empty text means no tags at all, not one empty tag. The answer then depends on what was
    // there: 2 if the list was already empty, 0 if it had tags to clear.
    QTest::newRow("empty text, no tags") << QStringList() << "" << 2 << QStringList() << "";
    QTest::newRow("empty text clears") << QStringList{"a"} << "" << 0 << QStringList() << "";
    // The text "a, b" is just what tagsString() shows for these tags, so handing the shown text
    // back unedited must not count as a change.
    QTest::newRow("same tags") << QStringList{"a", "b"} << "a, b" << 2 << QStringList{"a", "b"} << "a, b";
    QTest::newRow("same tags, other order")
        << QStringList{"a", "b"} << "b,a" << 0 << QStringList{"b", "a"} << "b, a";
}

void TestEntries::tags()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QStringList, after);
    QFETCH(QString, shown);

    Vsr::FolderPtr data = folderData();
    data->tags = before;
    FolderEntry folder(data, nullptr);
    QCOMPARE(folder.setTags(text), result);
    QCOMPARE(data->tags, after);
    QCOMPARE(folder.tagsString(), shown);

    // The old tags are put back before the wrapper is tried. Without this the list would already
    // match the text from the setTags call above, and changeTags would answer false even in rows
    // that expect true.
    data->tags = before;
    QCOMPARE(folder.changeTags(text), result == 0);
}

void TestEntries::acls_data()
{
    typedef QList<Korrin::AccessControlList> Lists;
    QTest::addColumn<Lists>("kept");
    QTest::addColumn<Lists>("given");
    QTest::addColumn<int>("result");

    // These two lists are the baseline. The rows below vary one thing at a time against them, so a
    // failing row points at the property that was compared wrongly.
    const Korrin::AccessControlList user = acl(QStringLiteral("user.2"), {3, 5});
    const Korrin::AccessControlList group = acl(QStringLiteral("group.4"), {3});
    QTest::newRow("same") << Lists{user, group} << Lists{user, group} << 2;
    // The order of the lists among themselves does not matter, but the order of the rights inside
    // one list does: {3, 5} against {5, 3} in a later row is a change.
    QTest::newRow("same, other order") << Lists{user, group} << Lists{group, user} << 2;
    QTest::newRow("both empty") << Lists() << Lists() << 2;
    QTest::newRow("rights in another order")
        << Lists{user, group} << Lists{acl(QStringLiteral("user.2"), {5, 3}), group} << 0;
    QTest::newRow("other hierarchical set")
        << Lists{user} << Lists{acl(QStringLiteral("user.2"), {3, 5}, 2)} << 0;
    // Growing and shrinking are both tried, because a comparison that only looked for the given
    // lists among the kept ones would miss the shrinking case: {user} is fully contained in {user,
    // group}.
    QTest::newRow("one more") << Lists{user} << Lists{user, group} << 0;
    QTest::newRow("one less") << Lists{user, group} << Lists{user} << 0;
    QTest::newRow("other subject") << Lists{user} << Lists{acl(QStringLiteral("user.3"), {3, 5})} << 0;
}

void TestEntries::acls()
{
    typedef QList<Korrin::AccessControlList> Lists;
    QFETCH(Lists, kept);
    QFETCH(Lists, given);
    QFETCH(int, result);

    FolderEntry folder(folderData(), nullptr);
    // replaceAcls() puts the starting lists in place without a result to check; setAcls() is the
    // call that compares and answers 0 or 2.
    folder.replaceAcls(kept);
    QCOMPARE(folder.setAcls(given), result);
    const Lists now = folder.acls();
    QCOMPARE(now.size(), (result == 0 ? given : kept).size());
    if (result == 0) {
        // After a change the lists must be the given ones in the given order, so they are compared
        // by position. For an answer of 2 only the count is checked, as the lists may legitimately
        // stand in another order than the given ones.
        for (int i = 0; i < now.size(); ++i) {
            QCOMPARE(now.at(i).subject, given.at(i).subject);
            QCOMPARE(now.at(i).rights, given.at(i).rights);
            QCOMPARE(now.at(i).hSetId, given.at(i).hSetId);
        }
    }
}

// Swapping fetched data into a cached item keeps the client object and its
// client-side state; the item's own handle changes nothing.
void TestEntries::replaceAclsAndSetData()
{
    Vsr::WireEntryPtr first = entryData<Vsr::WireEntry>();
    WireEntry wire(first, nullptr);
    wire.replaceAcls({acl(QStringLiteral("user.2"), {1})});
    wire.setSynchronizationStatus(VsrClient::SynchronizationFailed);
    wire.setLocked(true);
    wire.setLockType(1);
    wire.setFromEndName(QStringLiteral("debian-web (eth0)"));
    wire.setEntityStatus(3);

    wire.setData(first);
    QVERIFY(wire.wireEntryPtr() == first);

    // The second object differs in name and in one wire value, so the checks after the swap show
    // that both the base accessors and the wire accessors read the new object.
    Vsr::WireEntryPtr second = entryData<Vsr::WireEntry>();
    second->name = QStringLiteral("cat6-wire");
    second->delayLR = 20;
    wire.setData(second);
    QVERIFY(wire.wireEntryPtr() == second);
    QCOMPARE(wire.name(), QStringLiteral("cat6-wire"));
    QCOMPARE(wire.delayForward(), 20);
    // From here on the values belong to the client object and not to the Slice data, so they must
    // survive the swap although the second object knows nothing of them.
    QCOMPARE(wire.acls().size(), 1);
    QCOMPARE(wire.synchronizationStatus(), VsrClient::SynchronizationFailed);
    QVERIFY(!wire.isSynchronizing());
    QVERIFY(wire.isLocked());
    QCOMPARE(wire.lockType(), 1);
    QCOMPARE(wire.fromEndName(), QStringLiteral("debian-web (eth0)"));
    QCOMPARE(wire.entityStatus(), 3);

    // isSynchronizing() is true for this status but was false for SynchronizationFailed above, so
    // it does not simply mean "not synchronized".
    wire.setSynchronizationStatus(VsrClient::Synchronizing);
    QVERIFY(wire.isSynchronizing());
}

// Without Slice data every accessor of the Slice fields throws; the
// client-side state still works.
void TestEntries::withoutData_data()
{
    QTest::addColumn<ItemCall>("call");

    QTest::newRow("id") << ItemCall([](CatalogItem* i) { i->id(); });
    QTest::newRow("name") << ItemCall([](CatalogItem* i) { i->name(); });
    QTest::newRow("setName") << ItemCall([](CatalogItem* i) { i->setName(QStringLiteral("x")); });
    QTest::newRow("setShortName") << ItemCall([](CatalogItem* i) { i->setShortName(QStringLiteral("x")); });
    QTest::newRow("description") << ItemCall([](CatalogItem* i) { i->description(); });
    QTest::newRow("creationDate") << ItemCall([](CatalogItem* i) { i->creationDate(); });
    QTest::newRow("setTags") << ItemCall([](CatalogItem* i) { i->setTags(QStringLiteral("a")); });
    QTest::newRow("setParentId") << ItemCall([](CatalogItem* i) { i->setParentId(3); });
    QTest::newRow("isNew") << ItemCall([](CatalogItem* i) { i->isNew(); });
    QTest::newRow("isKnownKind") << ItemCall([](CatalogItem* i) { i->isKnownKind(); });
    QTest::newRow("hasSaveState") << ItemCall([](CatalogItem* i) { i->hasSaveState(); });
    QTest::newRow("isDuplicationBlocked") << ItemCall([](CatalogItem* i) { i->isDuplicationBlocked(); });
    // clone() hands its result to the caller, so the row deletes it in case the call returns
    // instead of throwing.
    QTest::newRow("clone") << ItemCall([](CatalogItem* i) { delete i->clone(nullptr); });
    QTest::newRow("setDefaultValues") << ItemCall([](CatalogItem* i) { i->setDefaultValues(); });
    // The static_cast is valid only because withoutData() passes a WireEntry to each row. Running
    // these rows on a plain EntityEntry or a FolderEntry would make the casts undefined behaviour.
    QTest::newRow("uuid") << ItemCall([](CatalogItem* i) { static_cast<EntityEntry*>(i)->uuid(); });
    QTest::newRow("setPath") << ItemCall([](CatalogItem* i) { static_cast<EntityEntry*>(i)->setPath(""); });
    QTest::newRow("isTemplate") << ItemCall([](CatalogItem* i) { static_cast<EntityEntry*>(i)->isTemplate(); });
    QTest::newRow("setGraphic") << ItemCall([](CatalogItem* i) { static_cast<EntityEntry*>(i)->setGraphic(""); });
    QTest::newRow("wire getter") << ItemCall([](CatalogItem* i) { static_cast<WireEntry*>(i)->mtuBackward(); });
    QTest::newRow("wire setter") << ItemCall([](CatalogItem* i) { static_cast<WireEntry*>(i)->setLossForward(1); });
}

void TestEntries::withoutData()
{
    QFETCH(ItemCall, call);

    WireEntry wire(Vsr::EntityEntryPtr(), nullptr);
    QVERIFY(throwsNullHandle([&] { call(&wire); }));

    // These queries look at the handle first and answer false or null where the accessors in the
    // table throw, so callers may use them to find out whether there is data.
    QVERIFY(!wire.hasLinkedDomains());
    QVERIFY(!wire.isLinkedDomain());
    QVERIFY(!wire.aclTarget());
    QVERIFY(!wire.entryPtr());
    QVERIFY(!wire.entityEntryPtr());
    QVERIFY(!wire.wireEntryPtr());
    QVERIFY(!wire.entityEntryProperties());
    QCOMPARE(wire.synchronizationStatus(), VsrClient::Synchronized);
    // The ACLs are kept in the client object, so setting them needs no Slice data. Going from no
    // lists to one is a change, hence 0.
    QCOMPARE(wire.setAcls({acl(QStringLiteral("user.2"), {1})}), 0);
    QCOMPARE(wire.acls().size(), 1);
    wire.setFromEndName(QStringLiteral("a"));
    QCOMPARE(wire.fromEndName(), QStringLiteral("a"));
}

void TestEntries::folder()
{
    Vsr::FolderPtr data = folderData(7);
    FolderEntry folder(data, nullptr);
    QVERIFY(folder.folderPtr() == data);
    QVERIFY(folder.aclTarget() == data);
    QCOMPARE(folder.id(), qlonglong(7));
    QVERIFY(!folder.isNew());
    QVERIFY(folder.isKnownKind());
    QVERIFY(!folder.isLocked());
    QVERIFY(!folder.hasSaveState());
    QVERIFY(!folder.isDuplicationBlocked());
    QVERIFY(!folder.hasLinkedDomains());
    QVERIFY(!folder.isLinkedDomain());
    // For a folder the defaults leave the name alone; for an entity entry the same call overwrites
    // the graphic size.
    folder.setDefaultValues();
    QCOMPARE(folder.name(), QStringLiteral("Servers"));

    folder.setParentId(9);
    QCOMPARE(qlonglong(data->parentId), qlonglong(9));
    QCOMPARE(folder.parentId(), qlonglong(9));

    QVERIFY(FolderEntry(folderData(0), nullptr).isNew());

    // Entry data swapped into a folder is no folder data.
    folder.setData(entryData<Vsr::EntityEntry>());
    // folderPtr() is a typed view of the data and turns null when the object is of another kind.
    // name() still works because the field belongs to the common base of folders and entries.
    QVERIFY(!folder.folderPtr());
    QCOMPARE(folder.name(), QStringLiteral("debian-web"));
}

void TestEntries::folderClone()
{
    QObject catalog;
    Vsr::FolderPtr data = folderData();
    data->tags = QStringList{"lab"};
    auto* folder = new FolderEntry(data, &catalog);
    folder->replaceAcls({acl(QStringLiteral("group.4"), {3})});
    folder->setSynchronizationStatus(VsrClient::SynchronizationFailed);

    // A clone made with a null parent belongs to the caller, so the scoped pointer has to delete
    // it. The source folder is deleted by its parent, catalog.
    QScopedPointer<FolderEntry> copy(folder->clone(nullptr));
    QVERIFY(!copy->parent());
    QCOMPARE(copy->synchronizationStatus(), VsrClient::SynchronizationFailed);
    QCOMPARE(copy->acls().size(), 1);
    QCOMPARE(copy->acls().first().subject, QStringLiteral("group.4"));
    QVERIFY(copy->folderPtr() != data);
    QCOMPARE(copy->name(), folder->name());
    QCOMPARE(copy->tagsString(), QStringLiteral("lab"));

    // The copy shares nothing with the cached folder.
    QCOMPARE(copy->setName(QStringLiteral("Web")), 0);
    QCOMPARE(copy->setTags(QStringLiteral("a")), 0);
    QCOMPARE(folder->name(), QStringLiteral("Servers"));
    QCOMPARE(folder->tagsString(), QStringLiteral("lab"));

    QObject editor;
    // With a parent given, the QObject tree owns the clone and editor deletes it at the end of the
    // test, so it must not go into a scoped pointer as well.
    FolderEntry* second = folder->clone(&editor);
    QCOMPARE(second->parent(), &editor);
    QVERIFY(qobject_cast<FolderEntry*>(second));
}

// The flags of an entity entry come from its Slice object and its class.
void TestEntries::entityEntryFlags_data()
{
    QTest::addColumn<Vsr::EntityEntryPtr>("data");
    QTest::addColumn<bool>("knownKind");
    QTest::addColumn<bool>("saveState");
    QTest::addColumn<bool>("duplicationBlocked");
    QTest::addColumn<bool>("linkedDomains");
    QTest::addColumn<bool>("linkedDomain");

    // An object whose real type is just the base EntityEntry counts as an unknown kind, even
    // though all its base fields can be used.
    Vsr::EntityEntryPtr bare = entryData<Vsr::EntityEntry>();
    QTest::newRow("bare entity entry") << bare << false << false << false << false << false;

    Vsr::EntityEntryPtr saved = entryData<Vsr::SwitchEntry>();
    saved->hasSaveState = true;
    QTest::newRow("switch with saved state") << saved << true << true << false << false << false;

    Vsr::EntityEntryPtr blocked = entryData<Vsr::MachineEntry>();
    blocked->linkedCloneDisabled = true;
    QTest::newRow("machine, duplication blocked") << blocked << true << false << true << false << false;

    // The two domain flags look at opposite ends of a link: a base domain is known by its list of
    // linked domains, a linked domain by the uuid of its base. The handle has the derived type
    // here because these fields exist only on DomainEntry, and is converted to the column's exact
    // type for the row.
    Vsr::DomainEntryPtr base = entryData<Vsr::DomainEntry>();
    base->linkedDomains = QStringList{"b2f7"};
    QTest::newRow("base domain") << Vsr::EntityEntryPtr(base) << true << false << false << true << false;

    Vsr::DomainEntryPtr member = entryData<Vsr::DomainEntry>();
    member->linkedBaseUuid = QStringLiteral("a1e3");
    QTest::newRow("linked domain") << Vsr::EntityEntryPtr(member) << true << false << false << false << true;

    QTest::newRow("plain domain") << Vsr::EntityEntryPtr(entryData<Vsr::DomainEntry>())
                                  << true << false << false << false << false;
}

void TestEntries::entityEntryFlags()
{
    QFETCH(Vsr::EntityEntryPtr, data);
    QFETCH(bool, knownKind);
    QFETCH(bool, saveState);
    QFETCH(bool, duplicationBlocked);
    QFETCH(bool, linkedDomains);
    QFETCH(bool, linkedDomain);

    // The client object is a plain EntityEntry even for switch and domain data, so the flags must
    // follow from the real type of the Slice object and not from the client class.
    EntityEntry entry(data, nullptr);
    QCOMPARE(entry.isKnownKind(), knownKind);
    QCOMPARE(entry.hasSaveState(), saveState);
    QCOMPARE(entry.isDuplicationBlocked(), duplicationBlocked);
    QCOMPARE(entry.hasLinkedDomains(), linkedDomains);
    QCOMPARE(entry.isLinkedDomain(), linkedDomain);
    QVERIFY(!entry.isNew());
    QVERIFY(!entry.isLocked());
    QCOMPARE(entry.lockType(), 0);
    // -1 stands for a status not yet known and does not count as in use.
    QCOMPARE(entry.entityStatus(), -1);
    QVERIFY(!entry.isInUse());

    // The id is changed behind the entry's back to show that isNew() reads it at each call. This
    // alters the object held by the test row, which is harmless since each row has its own.
    data->id = 0;
    QVERIFY(entry.isNew());
}

void TestEntries::entityEntrySetters()
{
    Vsr::EntityEntryPtr data = entryData<Vsr::EntityEntry>();
    data->graphicWidth = 64;
    data->graphicHeight = 32;
    data->status = 1;
    EntityEntry entry(data, nullptr);

    QCOMPARE(entry.uuid(), data->uuid);
    QCOMPARE(entry.status(), 1);
    QVERIFY(entry.entryPtr() == data);
    QVERIFY(entry.entityEntryPtr() == data);

    QCOMPARE(entry.setPath(data->path), 2);
    // An empty path is accepted and stored, unlike an empty name, which is refused with 1.
    QCOMPARE(entry.setPath(QString()), 0);
    QCOMPARE(entry.path(), QString());

    QCOMPARE(entry.setTemplate(false), 2);
    QCOMPARE(entry.setTemplate(true), 0);
    QVERIFY(entry.isTemplate());
    QCOMPARE(entry.setTemplate(true), 2);

    entry.setGraphic(QStringLiteral("logo.svg"));
    QCOMPARE(data->graphic, QStringLiteral("logo.svg"));
    // The size was 64 by 32, so the two 128s below can only come from setDefaultValues().
    entry.setDefaultValues();
    QCOMPARE(entry.graphicWidth(), 128);
    QCOMPARE(entry.graphicHeight(), 128);
    // The width is stored as given, with no limit applied to negative values.
    entry.setGraphicWidth(-5);
    QCOMPARE(data->graphicWidth, -5);

    // properties() returns whatever object arrived last, while entityEntryProperties() returns it
    // only if it has the entity entry type. A plain EntryProperties therefore leaves the first set
    // and the second null, and a null answer clears both.
    Vsr::EntityEntryPropertiesPtr properties = new Vsr::EntityEntryProperties;
    entry._getPropertiesSlot(properties);
    QVERIFY(entry.properties() == properties);
    QVERIFY(entry.entityEntryProperties() == properties);
    entry._getPropertiesSlot(new Vsr::EntryProperties);
    QVERIFY(entry.properties());
    QVERIFY(!entry.entityEntryProperties());
    entry._getPropertiesSlot(nullptr);
    QVERIFY(!entry.properties());

    entry.setCloning(true);
    entry.setCloneProgress(0.25);
    QVERIFY(entry.isCloning());
    QCOMPARE(entry.cloneProgress(), 0.25);

    entry.setEntityStatus(3);
    QVERIFY(entry.isInUse());
    // Dropping the updater also forgets the last status, so 3 goes back to -1 and the entry is no
    // longer in use. This happens even though no updater was attached.
    entry.setInfoUpdater(nullptr);
    QCOMPARE(entry.entityStatus(), -1);
    QVERIFY(!entry.isInUse());

    // Folder data in an entry is no entry.
    EntityEntry wrong(Vsr::EntityEntryPtr(), nullptr);
    wrong.setData(folderData());
    QVERIFY(!wrong.entryPtr());
    QVERIFY(throwsNullHandle([&] { wrong.uuid(); }));
    QVERIFY(throwsNullHandle([&] { wrong.isTemplate(); }));
    QCOMPARE(wrong.name(), QStringLiteral("Servers"));
}

// A clone copies data and properties, keeps the client-side state and
// follows no live entity; it is always a plain entity entry.
void TestEntries::entityEntryClone()
{
    QObject catalog;
    Vsr::SwitchEntryPtr data = entryData<Vsr::SwitchEntry>();
    auto* entry = new EntityEntry(data, &catalog);
    entry->replaceAcls({acl(QStringLiteral("user.2"), {1})});
    entry->setSynchronizationStatus(VsrClient::Synchronizing);
    entry->setLocked(true);
    entry->setLockType(3);
    entry->setEntityStatus(2);
    entry->setCloning(true);
    entry->setCloneProgress(0.5);
    Vsr::EntityEntryPropertiesPtr properties = new Vsr::SwitchEntryProperties;
    entry->_getPropertiesSlot(properties);
    // The updater is a child of the entry. The QPointer turns null as soon as the updater is
    // deleted, which lets the checks below tell a kept updater from a deleted one.
    QPointer<VsrClient::EntityEntryInfoUpdater> updater =
        new VsrClient::EntityEntryInfoUpdater(entry, {}, entry);
    entry->setInfoUpdater(updater);
    // Attaching an updater keeps the status already known; only dropping it resets the status to
    // -1.
    QCOMPARE(entry->entityStatus(), 2);

    QScopedPointer<EntityEntry> copy(entry->clone());
    QCOMPARE(copy->metaObject(), &EntityEntry::staticMetaObject);
    QVERIFY(!copy->parent());
    QVERIFY(copy->entityEntryPtr() != data);
    // The copied Slice object is still a SwitchEntry, although the client object around it is a
    // plain EntityEntry. Copying just the base part would lose the switch fields.
    QVERIFY(Vsr::SwitchEntryPtr::dynamicCast(copy->entityEntryPtr()));
    QCOMPARE(copy->name(), entry->name());
    QVERIFY(copy->properties() && copy->properties() != properties);
    QVERIFY(Vsr::SwitchEntryPropertiesPtr::dynamicCast(copy->properties()));
    QCOMPARE(copy->acls().size(), 1);
    QCOMPARE(copy->synchronizationStatus(), VsrClient::Synchronizing);
    QVERIFY(copy->isLocked());
    QCOMPARE(copy->lockType(), 3);
    QCOMPARE(copy->entityStatus(), 2);
    QVERIFY(copy->isCloning());
    QCOMPARE(copy->cloneProgress(), 0.5);

    // The clone's updater slot is empty: dropping it leaves the source's.
    copy->setInfoUpdater(nullptr);
    QVERIFY(updater);
    QCOMPARE(entry->entityStatus(), 2);

    copy->setName(QStringLiteral("other"));
    QCOMPARE(entry->name(), QStringLiteral("debian-web"));

    // Handing in the attached updater again keeps it; replacing it deletes it.
    entry->setInfoUpdater(updater);
    QVERIFY(updater);
    // The old updater must be gone at once: no event loop runs between this line and the check, so
    // a deferred deletion would fail the test.
    entry->setInfoUpdater(new VsrClient::EntityEntryInfoUpdater(entry, {}, entry));
    QVERIFY(!updater);
}

void TestEntries::entityEntryCloneWithoutData()
{
    EntityEntry entry(Vsr::EntityEntryPtr(), nullptr);
    QVERIFY(throwsNullHandle([&] { delete entry.clone(); }));
    // Folder data is not null, but it gives the entry no entity data to copy, so clone() has to
    // throw just as it does without any data.
    entry.setData(folderData());
    QVERIFY(throwsNullHandle([&] { delete entry.clone(); }));
}

// Steps: "p<stamp>:<status>" is a statusChanged push, "a:<status>" the
// answer of getStatus.
void TestEntries::infoUpdater_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("writes");

    QTest::newRow("answer only") << QStringList{"a:4"} << 4 << 1;
    QTest::newRow("answer, then push") << QStringList{"a:4", "p1:5"} << 5 << 2;
    // A push is newer than the answer to an earlier question, so once a push was taken the answer
    // is ignored: the status stays 3 and there is one write.
    QTest::newRow("answer after a push") << QStringList{"p5:3", "a:1"} << 3 << 1;
    // Stamp 5 is taken, 3 is older and dropped, 7 is taken: two writes, and the status is the 3
    // that came with stamp 7.
    QTest::newRow("5, 3, 7") << QStringList{"p5:1", "p3:2", "p7:3"} << 3 << 2;
    // A push must be strictly newer than the last one taken, so a repeated stamp is dropped even
    // if its status differs.
    QTest::newRow("equal stamp") << QStringList{"p5:1", "p5:2"} << 1 << 1;
    // Stamps of 0 or below are not taken even as the first push, so the status stays at -1 and
    // nothing is written.
    QTest::newRow("stamp 0") << QStringList{"p0:2"} << -1 << 0;
    QTest::newRow("negative stamp") << QStringList{"p-4:2"} << -1 << 0;
    QTest::newRow("beyond 32 bits") << QStringList{"p4294967297:1", "p4294967296:2"} << 1 << 1;
    // These stamps sit at both ends of the 64-bit range. Comparing them by subtraction would not
    // do: the smallest minus the largest wraps round to 1, which would make the oldest stamp look
    // newer.
    QTest::newRow("largest stamp")
        << QStringList{"p9223372036854775806:1", "p9223372036854775807:2", "p-9223372036854775808:3"} << 2 << 2;
}

void TestEntries::infoUpdater()
{
    QFETCH(QStringList, steps);
    QFETCH(int, status);
    QFETCH(int, writes);

    EntityEntry entry(entryData<Vsr::EntityEntry>(42), nullptr);
    auto* updater = new VsrClient::EntityEntryInfoUpdater(&entry, {}, &entry);
    entry.setInfoUpdater(updater);
    // The signal is counted as the number of writes, which shows dropped pushes even where the
    // final status alone would not.
    QSignalSpy written(updater, &VsrClient::EntityEntryInfoUpdater::statusChanged);
    // No entity information: nothing to follow.
    updater->_getEntityInfoSlot(Vsr::EntityInfoPrx());

    for (const QString& step : steps) {
        const QString value = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1Char('a'))) {
            updater->_getStatusSlot(static_cast<Vsr::Status>(value.toInt()));
        } else {
            bool ok = false;
            // For "p-4:2" this cuts off the "p" and takes the part before the colon, "-4". The ok
            // flag matters because a failed conversion gives 0, and the step would then pass for a
            // push with stamp 0.
            const qint64 stamp = step.mid(1).section(QLatin1Char(':'), 0, 0).toLongLong(&ok);
            QVERIFY(ok);
            // The slots are called directly, in the order of the steps, so the test needs neither
            // a server nor an event loop.
            updater->_statusChangedSlot(value.toInt(), stamp);
        }
    }
    QCOMPARE(entry.entityStatus(), status);
    QCOMPARE(written.count(), writes);
    for (const QList<QVariant>& arguments : qAsConst(written))
        QCOMPARE(arguments.at(0).toLongLong(), qlonglong(42));
}

void TestEntries::infoUpdaterDroppedWithEntry()
{
    auto* entry = new EntityEntry(entryData<Vsr::EntityEntry>(), nullptr);
    QPointer<VsrClient::EntityEntryInfoUpdater> updater =
        new VsrClient::EntityEntryInfoUpdater(entry, {}, entry);
    entry->setInfoUpdater(updater);
    updater->_statusChangedSlot(2, 1);
    QCOMPARE(entry->entityStatus(), 2);
    // The updater goes with the entry because it is its child. The entry is on the heap so that it
    // can be deleted before the check.
    delete entry;
    QVERIFY(!updater);
}

// Each of the ten values reads and writes its own Slice field.
void TestEntries::wireValues_data()
{
    QTest::addColumn<int>("field");

    // The row passes on only an index, so this order must match the table in wireValues(). A new
    // value needs an entry in both places and a higher count in both loops.
    const char* names[] = {"lossForward", "delayForward", "duplicationForward", "bandwidthForward",
                           "mtuForward", "lossBackward", "delayBackward", "duplicationBackward",
                           "bandwidthBackward", "mtuBackward"};
    for (int i = 0; i < 10; ++i)
        QTest::newRow(names[i]) << i;
}

void TestEntries::wireValues()
{
    QFETCH(int, field);

    struct Accessors
    {
        int (WireEntry::*get)() const;
        int (WireEntry::*set)(int);
        bool (WireEntry::*change)(int);
        // Points at the Slice field behind the three methods: the Forward methods go with the LR
        // fields and the Backward methods with the RL fields.
        int Vsr::WireEntry::*slice;
    };
    const Accessors table[] = {
        {&WireEntry::lossForward, &WireEntry::setLossForward, &WireEntry::changeLossForward, &Vsr::WireEntry::lossLR},
        {&WireEntry::delayForward, &WireEntry::setDelayForward, &WireEntry::changeDelayForward, &Vsr::WireEntry::delayLR},
        {&WireEntry::duplicationForward, &WireEntry::setDuplicationForward, &WireEntry::changeDuplicationForward,
         &Vsr::WireEntry::dupLR},
        {&WireEntry::bandwidthForward, &WireEntry::setBandwidthForward, &WireEntry::changeBandwidthForward,
         &Vsr::WireEntry::bandwidthLR},
        {&WireEntry::mtuForward, &WireEntry::setMtuForward, &WireEntry::changeMtuForward, &Vsr::WireEntry::mtuLR},
        {&WireEntry::lossBackward, &WireEntry::setLossBackward, &WireEntry::changeLossBackward, &Vsr::WireEntry::lossRL},
        {&WireEntry::delayBackward, &WireEntry::setDelayBackward, &WireEntry::changeDelayBackward,
         &Vsr::WireEntry::delayRL},
        {&WireEntry::duplicationBackward, &WireEntry::setDuplicationBackward, &WireEntry::changeDuplicationBackward,
         &Vsr::WireEntry::dupRL},
        {&WireEntry::bandwidthBackward, &WireEntry::setBandwidthBackward, &WireEntry::changeBandwidthBackward,
         &Vsr::WireEntry::bandwidthRL},
        {&WireEntry::mtuBackward, &WireEntry::setMtuBackward, &WireEntry::changeMtuBackward, &Vsr::WireEntry::mtuRL},
    };
    const Accessors& a = table[field];

    Vsr::WireEntryPtr data = entryData<Vsr::WireEntry>();
    WireEntry wire(data, nullptr);
    // A new Slice wire has 0 in this field, so setting 0 is no change and answers 2. The extra
    // brackets are required, since a call binds more tightly than .* does.
    QCOMPARE((wire.*a.get)(), 0);
    QCOMPARE((wire.*a.set)(0), 2);
    QCOMPARE((wire.*a.set)(20), 0);
    QCOMPARE(data.get()->*a.slice, 20);
    QCOMPARE((wire.*a.get)(), 20);
    QCOMPARE((wire.*a.set)(20), 2);
    QCOMPARE((wire.*a.change)(20), false);
    QCOMPARE((wire.*a.change)(-7), true);
    QCOMPARE((wire.*a.get)(), -7);
    // Nothing else moved.
    for (int i = 0; i < 10; ++i) {
        if (i != field)
            QCOMPARE(data.get()->*table[i].slice, 0);
    }
}

void TestEntries::wireOfAnotherKind()
{
    WireEntry wire(entryData<Vsr::SwitchEntry>(), nullptr);
    QVERIFY(!wire.wireEntryPtr());
    QVERIFY(wire.entityEntryPtr());
    // The switch has no wire fields, so the wire accessors throw as they do without data, while
    // name() still works from the common fields.
    QVERIFY(throwsNullHandle([&] { wire.delayForward(); }));
    QVERIFY(throwsNullHandle([&] { wire.setMtuBackward(1500); }));
    QCOMPARE(wire.name(), QStringLiteral("debian-web"));
    // Its clone is a wire without data.
    QScopedPointer<WireEntry> copy(wire.clone());
    // Data of another kind is not copied and does not throw, which gives an empty wire. With no
    // data at all clone() throws instead.
    QVERIFY(!copy->entityEntryPtr());
    WireEntry empty(Vsr::EntityEntryPtr(), nullptr);
    QVERIFY(throwsNullHandle([&] { delete empty.clone(); }));
}

void TestEntries::wireEndNames()
{
    QObject topology;
    Vsr::WireEntryPtr data = entryData<Vsr::WireEntry>();
    data->mtuRL = 1500;
    auto* wire = new WireEntry(data, &topology);
    QCOMPARE(wire->fromEndName(), QString());
    QCOMPARE(wire->toEndName(), QString());
    wire->setFromEndName(QStringLiteral("debian-web (eth0)"));
    wire->setToEndName(QStringLiteral("core-switch (port 3)"));
    // The default values of a wire leave its own figures alone, so the 1500 set above must still
    // be there.
    wire->setDefaultValues();
    QCOMPARE(wire->mtuBackward(), 1500);

    Vsr::WireEntryPropertiesPtr properties = new Vsr::WireEntryProperties;
    wire->_getPropertiesSlot(properties);
    wire->setEntityStatus(1);

    QScopedPointer<WireEntry> copy(wire->clone());
    QCOMPARE(copy->metaObject(), &WireEntry::staticMetaObject);
    QVERIFY(!copy->parent());
    QCOMPARE(copy->fromEndName(), QStringLiteral("debian-web (eth0)"));
    QCOMPARE(copy->toEndName(), QStringLiteral("core-switch (port 3)"));
    QVERIFY(copy->wireEntryPtr() != data);
    QCOMPARE(copy->mtuBackward(), 1500);
    QVERIFY(copy->properties() && copy->properties() != properties);
    QCOMPARE(copy->entityStatus(), 1);
    // Writing to the copy must leave the source at 1500, which shows that the two do not share a
    // Slice object.
    copy->setMtuBackward(9000);
    QCOMPARE(wire->mtuBackward(), 1500);

    // Properties of another kind are not carried into a wire's clone.
    wire->_getPropertiesSlot(new Vsr::SwitchEntryProperties);
    // This clone has both a parent and a scoped pointer. That works because second is destroyed
    // before topology, and a QObject being deleted removes itself from its parent, so it is not
    // deleted twice.
    QScopedPointer<WireEntry> second(wire->clone(&topology));
    QVERIFY(!second->properties());
}

void TestEntries::factoryChoosesTheKindsClass_data()
{
    QTest::addColumn<Vsr::EntityEntryPtr>("data");
    QTest::addColumn<QString>("className");

    QTest::newRow("domain") << Vsr::EntityEntryPtr(new Vsr::DomainEntry) << "VsrClient::DomainEntry";
    QTest::newRow("switch") << Vsr::EntityEntryPtr(new Vsr::SwitchEntry) << "VsrClient::SwitchEntry";
    QTest::newRow("hybrid netcard") << Vsr::EntityEntryPtr(new Vsr::HybridNetcardEntry)
                                    << "VsrClient::HybridNetcardEntry";
    QTest::newRow("Wi-Fi access point") << Vsr::EntityEntryPtr(new Vsr::WifiAPEntry) << "VsrClient::WifiAPEntry";
    QTest::newRow("wire") << Vsr::EntityEntryPtr(new Vsr::WireEntry) << "VsrClient::WireEntry";
    QTest::newRow("topology gate") << Vsr::EntityEntryPtr(new Vsr::TopologyGateEntry)
                                   << "VsrClient::TopologyGateEntry";
    QTest::newRow("diode") << Vsr::EntityEntryPtr(new Vsr::DiodeEntry) << "VsrClient::DiodeEntry";
    // A machine counts as a known kind in the flags test, yet has no client class of its own here
    // and gets the general one.
    QTest::newRow("machine") << Vsr::EntityEntryPtr(new Vsr::MachineEntry) << "VsrClient::EntityEntry";
    QTest::newRow("bare entity entry") << Vsr::EntityEntryPtr(new Vsr::EntityEntry) << "VsrClient::EntityEntry";
    // A kind the factory does not know must still give a usable entry, not a null pointer or an
    // exception.
    QTest::newRow("unknown kind") << Vsr::EntityEntryPtr(new FutureEntry) << "VsrClient::EntityEntry";
}

// Outside a session the entry counts as unlocked.
void TestEntries::factoryChoosesTheKindsClass()
{
    QFETCH(Vsr::EntityEntryPtr, data);
    QFETCH(QString, className);

    data->id = 42;
    // The parent is on the heap so that it can be deleted within the test, to show that the
    // factory's entry is owned by the parent it was given.
    auto* catalog = new QObject;
    QPointer<EntityEntry> entry = VsrClient::EntryFactory::createEntry(data, catalog);
    QVERIFY(entry);
    // The class name gives the exact class. A qobject_cast to EntityEntry would also accept each
    // derived class and could not tell the rows apart.
    QCOMPARE(QString::fromLatin1(entry->metaObject()->className()), className);
    QCOMPARE(entry->parent(), catalog);
    QVERIFY(entry->entityEntryPtr() == data);
    QVERIFY(!entry->isLocked());
    QCOMPARE(entry->lockType(), 0);
    QCOMPARE(entry->entityStatus(), -1);
    delete catalog;
    QVERIFY(entry.isNull());
}

void TestEntries::factoryWithoutParentOrData()
{
    QScopedPointer<EntityEntry> entry(VsrClient::EntryFactory::createEntry(new Vsr::WireEntry, nullptr));
    QVERIFY(qobject_cast<WireEntry*>(entry.data()));
    QVERIFY(!entry->parent());

    QObject parent;
    QVERIFY(throwsNullHandle([&] { VsrClient::EntryFactory::createEntry(nullptr, &parent); }));
    // A failed call must leave nothing behind: an entry created before the exception would show up
    // here as a child of the parent.
    QVERIFY(parent.children().isEmpty());
}

// This main sets up a QCoreApplication only, so the tests run without a display. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEntries)
#include "tst_vcentries.moc"
