// The API keys page of a user who is not an administrator, end to end: the
// owner of a key reads it (the server lists only the keys a user may read)
// and may copy it whole, but may not delete it; the refusal names the key
// masked, as the table does. A key of another owner that the user may edit
// keeps that owner, whom the user's session does not know.
#include "AdminTestSupport.h"

#include "../gui/ModalAnswer.h"

#include <ApiKeyEditDialog.h>
#include <ApiKeysManagerWidget.h>
#include <TableView.h>

#include <libvsrclient/UserManager.h>

#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace
{

const int Wait = 20000;

} // namespace

class tst_GcApiKeyOwner : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _admin;
    LoggedInClient _owner;
    Cpn::CpnMainWindow* _window = nullptr;
    QPointer<Cpn::CapronaSession> _session;
    Ice::Long _keyId = 0;
    Ice::Long _sharedKeyId = 0;
    Ice::Long _adminId = 0;

private slots:
    void initTestCase()
    {
        _window = new Cpn::CpnMainWindow;
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(_admin.logIn(_framework), qPrintable(_admin.errorString));
        const Korrin::UserManagerPrx users = _admin.helper->master()->getUserManager();

        Korrin::UserPtr user = new Korrin::User;
        user->name = QStringLiteral("keeper");
        user->isEnabled = true;
        // In a set below the administrator's: keeper's session knows no
        // other user.
        const Korrin::HSetManagerPrx sets = _admin.helper->master()->getHSetManager();
        user->hSetId = sets->addHSet(Ice::Long(sets->getHSets().size()), QStringLiteral("keepers"), QString());
        QVERIFY(user->hSetId != -1);
        const QString password = QStringLiteral("Keeper-Secret-42");
        const Ice::Long userId = users->addUser(user, password);
        QVERIFY(userId > 0);
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = userId;
        key->description = QStringLiteral("keeper's key");
        _keyId = users->addApiKey(key);
        QVERIFY(_keyId > 0);

        // The administrator's own key, shared with keeper for editing.
        _adminId = _admin.helper->currentUser()->id;
        Korrin::ApiKeyPtr shared = new Korrin::ApiKey;
        shared->userId = _adminId;
        shared->description = QStringLiteral("shared key");
        _sharedKeyId = users->addApiKey(shared);
        QVERIFY(_sharedKeyId > 0);
        const Korrin::ACLManagerPrx acls = _admin.helper->master()->getACLManager();
        Ice::Long editRight = 0;
        for (const Korrin::AccessRightPtr& right : acls->getRegisteredRights()) {
            if (right->name == QLatin1String("korrin.usermanager.apikey.edit"))
                editRight = right->id;
        }
        QVERIFY(editRight > 0);
        QVERIFY(acls->setACL(QStringLiteral("k.%1").arg(_sharedKeyId), QStringLiteral("u.%1").arg(userId),
                             { editRight }, _admin.helper->currentUser()->hSetId));

        QVERIFY2(_owner.logIn(_framework, user->name, password), qPrintable(_owner.errorString));
        _session = Cpn::CapronaSession::create(_owner.helper, nullptr);
        QVERIFY(_session && _session->userManager());
        QTRY_VERIFY_WITH_TIMEOUT(_session->userManager()->hasApiKey(_keyId), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(_session->userManager()->hasApiKey(_sharedKeyId), Wait);
        QVERIFY(!_session->userManager()->userNamesById().contains(_adminId));
    }

    void cleanupTestCase()
    {
        _owner.logOut();
        QVERIFY(QTest::qWaitFor([this] { return _session.isNull(); }, Wait));
        _admin.logOut();
        _framework.stop();
        delete _window;
    }

    void ownerCopiesButCannotDelete()
    {
        VsrClient::UserManager* manager = _session->userManager();
        const QString full = manager->apiKeyValue(_keyId);
        QVERIFY(full.size() > 8);
        const QString masked = QString(12, QChar(0x2022)) + full.right(4);

        Cpn::ApiKeysManagerWidget page;
        auto* table = page.findChild<Cpn::TableView*>(QStringLiteral("apiKeysTableView"));
        const QAbstractItemModel* proxy = table->model();
        QCOMPARE(proxy->rowCount(), 2);
        const int row = columnTexts(*proxy, 0, Qt::UserRole).indexOf(QString::number(_keyId));
        QVERIFY(row >= 0);
        QCOMPARE(proxy->index(row, 1).data().toString(), masked);
        table->selectionModel()->select(proxy->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        QGuiApplication::clipboard()->clear();
        page.findChild<QAction*>(QStringLiteral("action_Copy_key"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), full);

        // Yes to the question, then OK to the refusal.
        QStringList texts;
        CpnTest::answerModal([&texts](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || texts.contains(box->text()))
                return false;
            texts.append(box->text());
            const QMessageBox::StandardButton button =
                box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
            QMetaObject::invokeMethod(box, [box, button] { box->done(button); }, Qt::QueuedConnection);
            return texts.size() == 2;
        }, Wait);
        page.findChild<QAction*>(QStringLiteral("action_Delete_key"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 2, Wait);
        QCOMPARE(texts.at(1), QStringLiteral("Unable to delete the API Key %1").arg(masked));
        QVERIFY(manager->hasApiKey(_keyId));
    }

    // The editor of a key whose owner this session does not know names no
    // owner, and the edited key keeps its owner: only the description
    // changes.
    void unknownOwnerIsKept()
    {
        Cpn::ApiKeyEditDialog dialog(_sharedKeyId, Cpn::ApiKeyEditDialog::EditKey);
        auto* owners = dialog.findChild<QComboBox*>(QStringLiteral("userComboBox"));
        QVERIFY(owners->count() >= 1);
        QCOMPARE(owners->currentText(), QString());
        dialog.findChild<QLineEdit*>(QStringLiteral("apiKeyDescriptionLineEdit"))->setText(QStringLiteral("edited"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.apiKey()->userId, _adminId);
        QCOMPARE(dialog.apiKey()->description, QStringLiteral("edited"));
    }
};

QTEST_MAIN(tst_GcApiKeyOwner)
#include "tst_gcapikeyowner.moc"
