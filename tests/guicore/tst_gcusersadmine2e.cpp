// Administration end to end, through the router to the local platform
// master: the administrator creates a user with the user editor in the
// user manager window (its global right stored), filters the users page,
// and shares "Web lab" with that user in the access-rights dialog; the user
// then sees "Web lab" in the topology catalog, sees its rights read-only,
// opens it with all its entities, and changes their own account, the
// password only with the current one.
#include "AdminTestSupport.h"

#include "../gui/ModalAnswer.h"

#include <AccessRightDialog.h>
#include <AccessRightWidget.h>
#include <AccountDialog.h>
#include <GroupsModel.h>
#include <TableView.h>
#include <UserManagerTabs.h>
#include <UsersManagerWidget.h>
#include <UsersModel.h>

#include <korrin/AccessRightsHelper.h>
#include <korrin/hsetmanager.h>
#include <libvsrclient/ACLManager.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/UserManager.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace
{

// Upper limit in milliseconds for each wait. The waits poll and return as soon as their condition
// holds, so a large value costs time only when something fails.
const int Wait = 20000;
const QString UserName = QStringLiteral("carol");
// Both passwords have more than the 8 characters that the user editor asks for, and they differ,
// so a log in tells which of the two is in force.
const QString UserPassword = QStringLiteral("Carol-Secret-42");
const QString NewPassword = QStringLiteral("Carol-Other-43");

// Takes a QObject because it looks up actions as well as widgets. A name that is not found ends
// the test program at once, so the result is never null.
template<class T>
T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if(!found)
    {
        qFatal("no child %s", name);
    }
    return found;
}

// click() does nothing on a disabled button. Where a dialog enables OK only after loading, the
// caller has to wait for that first.
void pressOk(const QWidget& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Gives object names only, in the order of the widget tree and unsorted. That is enough here, as
// the expected lists hold one label.
QStringList redLabels(const QWidget& dialog)
{
    QStringList red;
    for(QLabel* label : dialog.findChildren<QLabel*>())
    {
        if(label->styleSheet().contains(QLatin1String("red")))
        {
            red.append(label->objectName());
        }
    }
    return red;
}

// Returns the first entry of that name, or null when there is no session, no catalog or no such
// entry. It is polled while the catalog is still loading, so each of these cases must be harmless.
VsrClient::TopologyEntry* entryNamed(Cpn::CapronaSession* session, const QString& name)
{
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    for(VsrClient::TopologyEntry* entry : catalog ? catalog->topologyEntries() : QList<VsrClient::TopologyEntry*>())
    {
        if(entry->name() == name)
        {
            return entry;
        }
    }
    return nullptr;
}

} // namespace

// The tests form one story and depend on the order in which they are declared, which is the order
// Qt Test runs them in. The first one creates the user and sets _userId, later ones use its log
// in, its share and its changed name. A single test run alone finds its preconditions missing. One
// GUI session exists at a time: the administrator's at first, then the user's.
class tst_GcUsersAdminE2e : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    // The two clients are separate from the GUI session, and both can be logged in together. This
    // lets a test change something as one user and read the result as the other.
    LoggedInClient _admin;
    LoggedInClient _user;
    Cpn::CpnMainWindow* _window = nullptr;
    Cpn::UsersModel* _usersModel = nullptr;
    // A QPointer turns null when the session object is destroyed. closeSession() and the clean-up
    // rely on this to know that the session is really gone.
    QPointer<Cpn::CapronaSession> _session;
    // Stays 0 until administratorCreatesUser() has read the id from the users model.
    qlonglong _userId = 0;

    // A GUI session over that client, once its users and rights are loaded.
    bool openSession(LoggedInClient& client)
    {
        // Replaces the pointer to any earlier session, so that one has to be closed first. A
        // session without its managers fails at once instead of waiting for the timeout.
        _session = Cpn::CapronaSession::create(client.helper, nullptr);
        if(!_session || !_session->userManager() || !_session->aclManager())
        {
            return false;
        }
        const qlonglong self = client.helper->currentUser()->id;
        // Two things have to arrive through the event loop: the client's own user in the user
        // manager, and the rights helper. Tests use both without checking again.
        return QTest::qWaitFor(
            [this, self] { return _session->userManager()->hasUser(self) && _session->aclManager()->accessRightsHelper(); },
            Wait);
    }

    // Nothing here deletes the session; it goes away after the log out. The wait runs the event
    // loop, so dialogs that are still open react to the end of the session before this returns.
    bool closeSession(LoggedInClient& client)
    {
        client.logOut();
        return QTest::qWaitFor([this] { return _session.isNull(); }, Wait);
    }

    // Fetches the proxy anew through the administrator's client. It needs that client to be logged
    // in, not a GUI session of the administrator, so it also serves while the user's session is
    // open.
    Korrin::UserManagerPrx adminUsers() const { return _admin.helper->master()->getUserManager(); }

private slots:
    // If any check fails here, Qt Test runs none of the test functions, so they can take the
    // server, the window and the session for granted.
    void initTestCase()
    {
        _window = new Cpn::CpnMainWindow;
        _usersModel = new Cpn::UsersModel(_window);
        new Cpn::GroupsModel(_window);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(_admin.logIn(_framework), qPrintable(_admin.errorString));
        QVERIFY(openSession(_admin));
        // Only possible now, as the user manager belongs to the session that was just opened.
        _usersModel->setUserManager(_session->userManager());
        // A set below every other: new users land in it, under the seeded
        // topologies' set, whose lists they may read but not change.
        const Korrin::HSetManagerPrx sets = _admin.helper->master()->getHSetManager();
        // The number of existing sets is passed as the position, which is one past the last: with
        // 2 sets the new one goes to position 2. A result of -1 means that it was not added.
        QVERIFY(sets->addHSet(Ice::Long(sets->getHSets().size()), QStringLiteral("guests"), QString()) != -1);
    }

    // The order matters: both clients log out, the session disappears, and only then do the server
    // stop and the window go. The last test has already logged the user out, so the first call may
    // find nothing to do.
    void cleanupTestCase()
    {
        _user.logOut();
        _admin.logOut();
        QVERIFY(QTest::qWaitFor([this] { return _session.isNull(); }, Wait));
        _framework.stop();
        delete _window;
    }

    void administratorCreatesUser()
    {
        Cpn::UserManagerTabs tabs(_window);
        QVERIFY(child<QAction>(tabs, "action_Users")->isChecked());
        // Triggered twice on purpose: a second click on the page already shown must leave its
        // action checked and not toggle it off.
        child<QAction>(tabs, "action_Groups")->trigger();
        child<QAction>(tabs, "action_Groups")->trigger();
        QVERIFY(child<QAction>(tabs, "action_Groups")->isChecked());
        QVERIFY(!child<QAction>(tabs, "action_Users")->isChecked());
        QCOMPARE(child<QStackedWidget>(tabs, "stackedWidget")->currentIndex(), 1);
        child<QAction>(tabs, "action_Users")->trigger();

        auto* page = child<Cpn::UsersManagerWidget>(tabs, "usersPage");
        auto* newUser = child<QAction>(*page, "action_New_user");
        QVERIFY(newUser->isEnabled());
        // No row is selected yet, so there is nothing to edit.
        QVERIFY(!child<QAction>(*page, "action_Edit_user")->isEnabled());

        // Set up before the action is triggered, because the editor is modal and would otherwise
        // wait for input with nobody to answer it. The callback turns down any modal window that
        // is not the user editor.
        CpnTest::answerModal([](QWidget* modal) {
            if(modal->objectName() != QLatin1String("UserEditDialog"))
            {
                return false;
            }
            child<QLineEdit>(*modal, "leUsername")->setText(UserName);
            child<QLineEdit>(*modal, "leFirstName")->setText(QStringLiteral("Carol"));
            child<QLineEdit>(*modal, "leLastName")->setText(QStringLiteral("King"));
            child<QLineEdit>(*modal, "lePassword")->setText(UserPassword);
            child<QLineEdit>(*modal, "leConfirmPassword")->setText(UserPassword);
            child<QCheckBox>(*modal, "cbIsosManage")->setChecked(true);
            // The click is queued so that the callback returns before the editor closes. With the
            // modal as context object, Qt drops the call if the window is destroyed earlier.
            QMetaObject::invokeMethod(modal, [modal] { pressOk(*modal); }, Qt::QueuedConnection);
            return true;
        }, Wait);
        newUser->trigger();

        VsrClient::UserManager* manager = _session->userManager();
        // Column 1 of the users model holds the login name. The row appears only after the server
        // has accepted the user and the change has come back.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*_usersModel, 1, UserName) >= 0, Wait);
        _userId = _usersModel->userId(rowOf(*_usersModel, 1, UserName));
        QCOMPARE(manager->getUser(_userId)->firstname, QStringLiteral("Carol"));

        // Only the right that was checked is granted, once the rights step
        // has run after the server's answer.
        VsrClient::ACLManager* acl = _session->aclManager();
        Korrin::AccessRightsHelper* helper = acl->accessRightsHelper();
        // Global rights are looked up in the list of the user on itself, which is why the same key
        // is passed twice below.
        const QString key = helper->targetKeyFromObject(manager->getUser(_userId));
        const Ice::Long iso = helper->rightId(QStringLiteral("isomanager.manageIso"));
        const Ice::Long icons = helper->rightId(QStringLiteral("customresources.manage"));
        // An id of 0 stands for a right that is not registered. With 0 the later check that the
        // second right is absent would pass without proving anything.
        QVERIFY(iso != 0 && icons != 0);
        // The granted right is awaited first. Only once it is there does the absence of the other
        // one mean anything; before that, no right would be stored at all.
        QTRY_VERIFY_WITH_TIMEOUT(acl->getACL(key, key).rights.contains(iso), Wait);
        QVERIFY(!acl->getACL(key, key).rights.contains(icons));

        // The new user logs in with the password given in the editor.
        QVERIFY2(_user.logIn(_framework, UserName, UserPassword), qPrintable(_user.errorString));
    }

    // The rows rely on three accounts: the administrator and carol are enabled and logged in, dave
    // is disabled and never logs in. Each row unchecks some states, and a user has to pass the
    // login state, the enabled state and the text to be listed.
    void stateAndTextFilters_data()
    {
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");

        const QString admin = _framework.adminName();
        QTest::newRow("all") << QStringList() << "" << QStringList{ admin, UserName, "dave" };
        QTest::newRow("online only") << QStringList{ "action_Offline" } << "" << QStringList{ admin, UserName };
        QTest::newRow("offline only") << QStringList{ "action_Online" } << "" << QStringList{ "dave" };
        // With both login states unchecked nobody is left, as every user is one or the other. An
        // empty selection does not count as "no filter".
        QTest::newRow("no login state") << QStringList{ "action_Online", "action_Offline" } << "" << QStringList();
        QTest::newRow("disabled only") << QStringList{ "action_Enabled" } << "" << QStringList{ "dave" };
        QTest::newRow("enabled only") << QStringList{ "action_Disabled" } << "" << QStringList{ admin, UserName };
        // "KING" finds carol through her last name "King", so the search covers more than the
        // login name and ignores case.
        QTest::newRow("last name, other case") << QStringList() << "KING" << QStringList{ UserName };
        // dave is disabled, but the word for his state is not a text the filter looks at, so
        // nothing is listed.
        QTest::newRow("state text not searched") << QStringList() << "Disabled" << QStringList();
    }

    void stateAndTextFilters()
    {
        QFETCH(QStringList, unchecked);
        QFETCH(QString, text);
        QFETCH(QStringList, listed);

        VsrClient::UserManager* manager = _session->userManager();
        // The function runs once for each row, but dave must be added only once: he stays on the
        // server for the rows that follow.
        if(!manager->userNamesById().values().contains(QStringLiteral("dave")))
        {
            Korrin::UserPtr dave = new Korrin::User;
            dave->name = QStringLiteral("dave");
            dave->isEnabled = false;
            dave->hSetId = -1;
            // He is created directly on the server, past the editor and its checks, so he needs
            // neither a first nor a last name. The page learns of him through the model, hence the
            // wait.
            QVERIFY(adminUsers()->addUser(dave, QStringLiteral("Dave-Secret-42")) > 0);
            QTRY_VERIFY_WITH_TIMEOUT(rowOf(*_usersModel, 1, QStringLiteral("dave")) >= 0, Wait);
        }

        // The log in from the previous test reaches the user manager with a delay. Without this
        // wait carol could still count as offline.
        QTRY_VERIFY_WITH_TIMEOUT(manager->isUserConnected(_userId), Wait);

        // A fresh page for each row starts with every state checked and no text, so no filter
        // carries over. The model below it is shared and stays unfiltered.
        Cpn::UsersManagerWidget page;
        page.setModel(_usersModel);
        page.setUserManager(manager);
        for(const QString& action : unchecked)
        {
            child<QAction>(page, action.toLatin1().constData())->setChecked(false);
        }
        page.findChild<QLineEdit*>()->setText(text);
        // The view's own model is the filtered one. Comparing it with _usersModel at the end shows
        // whether any row is still hidden.
        const QAbstractItemModel* shown = child<Cpn::TableView>(page, "usersTableView")->model();
        QStringList names = columnTexts(*shown, 1);
        // Both lists are sorted, as only the set of names matters here and not the order of the
        // page.
        names.sort();
        QStringList expected = listed;
        expected.sort();
        QCOMPARE(names, expected);

        // Check All lets every state through again.
        child<QAction>(page, "action_All")->trigger();
        page.findChild<QLineEdit*>()->clear();
        QCOMPARE(shown->rowCount(), _usersModel->rowCount());
    }

    void administratorSharesWebLab()
    {
        const qint64 webId = topologyEntryId(_admin.platformMaster(), QStringLiteral("Web lab"));
        QVERIFY(webId != 0);
        const Vsr::TopologyCatalogPrx seenByUser = _user.platformMaster()->getTopologyCatalog();
        // The starting point: without it, the check at the end could succeed even if sharing had
        // done nothing.
        QVERIFY(!seenByUser->getEntries().contains(webId));

        VsrClient::TopologyEntry* web = entryNamed(_session, QStringLiteral("Web lab"));
        QVERIFY(web);
        // The key of a user as a subject is "u." and the id, so user 7 is "u.7". The combo box and
        // the table both carry it in their user role.
        const QString subject = QStringLiteral("u.%1").arg(_userId);

        // Shared and taken back again: nothing changed, nothing to send.
        {
            // The dialog works on a clone, so the entry in the catalog stays as it is. This copy
            // is never handed on, so the test keeps it and frees it.
            std::unique_ptr<VsrClient::CatalogItem> copy(web->clone(nullptr));
            Cpn::AccessRightDialog dialog({ copy.get() });
            QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::RestoreDefaults)->isEnabled());
            auto* widget = dialog.findChild<Cpn::AccessRightWidget*>();
            auto* subjects = child<QComboBox>(*widget, "subjectComboBox");
            auto* table = child<Cpn::TableView>(*widget, "accessPoliciesTableView");
            const int rows = table->model()->rowCount();
            subjects->setCurrentIndex(subjects->findData(subject, Qt::UserRole));
            // findData() gives -1 for an unknown subject, and the current index would then be -1
            // too. This catches it before the button is clicked.
            QVERIFY(subjects->currentIndex() >= 0);
            child<QPushButton>(*widget, "subjectPushButton")->click();
            // Sharing moves the subject: it gains a row in the table and leaves the combo box, so
            // it cannot be added twice. Taking it away below moves it back.
            QCOMPARE(table->model()->rowCount(), rows + 1);
            QCOMPARE(subjects->findData(subject, Qt::UserRole), -1);
            // Only the close column takes a subject's access away.
            Q_EMIT table->clicked(table->model()->index(rows, 1));
            QCOMPARE(table->model()->rowCount(), rows + 1);
            // The new row is the last one, and its index equals the old count: with 2 rows before,
            // it is row 2. The signal is emitted directly, as the dialog is not shown and has
            // nowhere to click.
            Q_EMIT table->clicked(table->model()->index(rows, 2));
            QCOMPARE(table->model()->rowCount(), rows);
            QVERIFY(subjects->findData(subject, Qt::UserRole) >= 0);
            pressOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }

        // A plain pointer this time, because the catalog takes the copy over below. A unique_ptr
        // would delete it a second time.
        VsrClient::CatalogItem* copy = web->clone(nullptr);
        Cpn::AccessRightDialog dialog({ copy });
        auto* widget = dialog.findChild<Cpn::AccessRightWidget*>();
        auto* subjects = child<QComboBox>(*widget, "subjectComboBox");
        subjects->setCurrentIndex(subjects->findData(subject, Qt::UserRole));
        child<QPushButton>(*widget, "subjectPushButton")->click();
        const QAbstractItemModel* rights = child<Cpn::TableView>(*widget, "accessPoliciesTableView")->model();
        // A subject that was just added is in the last row; its access starts as "Shared" without
        // further input.
        const int row = rights->rowCount() - 1;
        QCOMPARE(rights->index(row, 0).data(Qt::UserRole).toString(), subject);
        QCOMPARE(rights->index(row, 1).data().toString(), QStringLiteral("Shared"));
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The catalog sends the lists and takes the copy over.
        _session->topologyEntryCatalog()->setACLsForCatalogItem(copy);
        // Asked through the user's own client, so this sees what the server lets the user read and
        // not what the administrator's window shows.
        QTRY_VERIFY_WITH_TIMEOUT(seenByUser->getEntries().contains(webId), Wait);
    }

    void ownNamesThroughTheRouter()
    {
        // Through the router as the user's own client would call it.
        const Korrin::UserManagerPrx users = _user.helper->master()->getUserManager();
        // The whole record is read, changed in one field and sent back, so the other fields keep
        // their values. The administrator's update below reads the record again after this, which
        // is why the new first name survives it. It sets the same password as before, so later log
        // ins still work.
        const Korrin::UserPtr self = users->getUser(_userId);
        QVERIFY(self);
        // Names alone need no password.
        self->firstname = QStringLiteral("Caro");
        // The empty password means that the password stays as it is.
        QVERIFY(users->updateUser(self, QString()));
        // The administrator sets another user's password without it.
        QVERIFY(adminUsers()->updateUser(adminUsers()->getUser(_userId), UserPassword));
    }

    void userSeesWebLabReadOnly()
    {
        // The administrator's session has to end first, as _session holds only one. The user's
        // client has been logged in since the user was created.
        QVERIFY(closeSession(_admin));
        QVERIFY(openSession(_user));
        // The administrator's plain client, to read what the server holds.
        QVERIFY2(_admin.logIn(_framework), qPrintable(_admin.errorString));
        // The catalog of the new session fills through the event loop, so the shared entry may not
        // be there yet.
        QTRY_VERIFY_WITH_TIMEOUT(entryNamed(_session, QStringLiteral("Web lab")), Wait);

        VsrClient::TopologyEntry* web = entryNamed(_session, QStringLiteral("Web lab"));
        std::unique_ptr<VsrClient::CatalogItem> copy(web->clone(nullptr));
        Cpn::AccessRightDialog dialog({ copy.get() });
        auto* widget = dialog.findChild<Cpn::AccessRightWidget*>();
        auto* share = child<QPushButton>(*widget, "subjectPushButton");
        QVERIFY(!share->isEnabled());
        QVERIFY(!child<QComboBox>(*widget, "subjectComboBox")->isEnabled());
        QCOMPARE(share->toolTip(), QStringLiteral("You are not allowed to modify access policies for this entry."));
        auto* table = child<Cpn::TableView>(*widget, "accessPoliciesTableView");
        const int rows = table->model()->rowCount();
        QVERIFY(rows > 0);
        // Emitting the signal reaches the handler even if the table takes no clicks, so the
        // removal itself has to be refused. The check above makes sure that row 0 exists.
        Q_EMIT table->clicked(table->model()->index(0, 2));
        QCOMPARE(table->model()->rowCount(), rows);
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Its entities come from catalog entries the user holds no right on:
    // the user still reads each of them, as part of the shared topology.
    void userOpensWebLabWithItsEntities()
    {
        // The callback may run later than the call, from the event loop, so the pointer starts as
        // null and is polled.
        VsrClient::Topology* web = nullptr;
        _session->topologyManager()->loadTopologyByUUID(WebLabUuid, [&web](VsrClient::Topology* t) { web = t; });
        QTRY_VERIFY_WITH_TIMEOUT(web, Wait);
        // Both spies are connected before the load starts, so neither outcome can slip through
        // between the call and the wait.
        QSignalSpy failed(web, &VsrClient::Topology::contentLoadFailed);
        QSignalSpy loaded(web, &VsrClient::Topology::contentLoaded);
        web->loadContent();
        QVERIFY(loaded.wait(Wait));
        // first() needs a list that is not empty, so the reason is read only if a failure was
        // recorded.
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
        QCOMPARE(web->entities(false).size(), 3);
        web->unloadContent();
    }

    void userChangesOwnAccount()
    {
        // Reads the server's record through the administrator, independent of what the dialog or
        // the user's session believes.
        const Korrin::UserManagerPrx users = adminUsers();
        Cpn::AccountDialog dialog(nullptr);
        // The state that the server holds now, not the one at login.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(), Wait);
        // The client logged in while the name was still "Carol". Finding "Caro" proves that the
        // dialog asked the server again.
        QCOMPARE(child<QLineEdit>(dialog, "leFirstName")->text(), QStringLiteral("Caro"));

        child<QLineEdit>(dialog, "leFirstName")->setText(QStringLiteral("Caroline"));
        child<QLineEdit>(dialog, "lePassword")->setText(NewPassword);
        child<QLineEdit>(dialog, "leConfirmPassword")->setText(NewPassword);
        pressOk(dialog);
        // A new password without the current one is stopped in the dialog itself: the label is
        // marked and no message box appears.
        QCOMPARE(redLabels(dialog), QStringList{ "labelCurrentPassword" });

        // A wrong current password is refused, and nothing is sent.
        child<QLineEdit>(dialog, "leCurrentPassword")->setText(QStringLiteral("not-the-password"));
        QString refusal;
        // Set up before OK is pressed, as the message box would otherwise block the test. The text
        // it showed is kept in refusal, which also tells when the answer has arrived.
        CpnTest::answerMessageBox(QMessageBox::Ok, nullptr, &refusal);
        pressOk(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!refusal.isEmpty(), Wait);
        QCOMPARE(refusal, QStringLiteral("The current password is wrong. Your account was not changed."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(redLabels(dialog), QStringList{ "labelCurrentPassword" });
        // OK is available again after the refusal, so the user can correct the password without
        // opening the dialog anew.
        QVERIFY(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        // The first name was changed in the same attempt and is still the old one: names and
        // password are taken together or not at all.
        QCOMPARE(users->getUser(_userId)->firstname, QStringLiteral("Caro"));
        {
            // A second client proves by logging in that the old password is still the valid one.
            LoggedInClient stillOld;
            QVERIFY2(stillOld.logIn(_framework, UserName, UserPassword), qPrintable(stillOld.errorString));
        }

        child<QLineEdit>(dialog, "leCurrentPassword")->setText(UserPassword);
        pressOk(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), Wait);
        QCOMPARE(users->getUser(_userId)->firstname, QStringLiteral("Caroline"));
        LoggedInClient probe;
        // The old password has to fail before the new one is tried, otherwise both could be valid
        // without the test noticing.
        QVERIFY(!probe.logIn(_framework, UserName, UserPassword));
        QVERIFY2(probe.logIn(_framework, UserName, NewPassword), qPrintable(probe.errorString));
    }

    // The session ends while a change is on its way: OK comes back and the
    // user is told that the change may be lost; OK pressed afterwards says
    // that nothing can be sent, and the dialog stays open.
    void ownAccountAfterTheSessionEnds()
    {
        Cpn::AccountDialog dialog(nullptr);
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), Wait);
        // Only a name changes, so the dialog asks for no current password and sends the request at
        // once.
        child<QLineEdit>(dialog, "leFirstName")->setText(QStringLiteral("Carla"));
        pressOk(dialog);
        // OK is disabled while the answer is pending, so the same change cannot be sent twice.
        QVERIFY(!ok->isEnabled());
        QString lost;
        CpnTest::answerMessageBox(QMessageBox::Ok, nullptr, &lost);
        // No event runs between the request and the end: its answer, if
        // any, comes after the end.
        QVERIFY(closeSession(_user));
        // closeSession() has run the event loop until the session was gone, and by then the dialog
        // must have released the button.
        QVERIFY(ok->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(lost, QStringLiteral("The connection to the server was lost before the server "
                                                       "confirmed the change: your account may not have been "
                                                       "changed."), Wait);
        QVERIFY(dialog.result() != QDialog::Accepted);

        QString refused;
        CpnTest::answerMessageBox(QMessageBox::Ok, nullptr, &refused);
        pressOk(dialog);
        // Compared without waiting: no request is involved, so the box opens and is answered
        // within the click.
        QCOMPARE(refused, QStringLiteral("You are no longer connected to the server: your account cannot be changed."));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(ok->isEnabled());
    }
};

QTEST_MAIN(tst_GcUsersAdminE2e)
#include "tst_gcusersadmine2e.moc"
