// The entry properties dialog against the local platform master through the
// router: each page built from the properties the platform sends for it, a
// domain entry edited and sent back the way the entity catalog sends it and
// pushed back by the platform, a failed properties request, and a read-only
// dialog that sends nothing.
#include "EntryFixtures.h"

#include <CapronaSession.h>
#include <EntryPropertiesDialog.h>
#include <Page.h>
#include <PageList.h>
#include <VlanModel.h>
#include <VlanPage.h>

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Session.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// Finds a page's button by its exact title, or returns null; the tests click the result without a
// check, so the title has to match the dialog's.
QToolButton* pageButton(EntryPropertiesDialog& dialog, const QString& title)
{
    for (QToolButton* candidate : dialog.pageList()->buttons()) {
        if (candidate->text() == title)
            return candidate;
    }
    return nullptr;
}

// Looks through the whole dialog, the pages included, and returns the first push button with this
// text.
QPushButton* push(EntryPropertiesDialog& dialog, const QString& text)
{
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Compares the full class name with its namespace, such as "Cpn::GeneralPage". It is false while
// no page is there yet, so it can be polled until the platform's answer has built one.
bool showsPage(EntryPropertiesDialog& dialog, const char* className)
{
    return dialog.currentPage() && qstrcmp(dialog.currentPage()->metaObject()->className(), className) == 0;
}

} // namespace

// The tests share one framework, one logged-in client and one session, started in initTestCase.
// Entries changed by one test stay changed on the platform for the next, while the call counts
// start from zero each time. Each test edits a clone of a catalog entry, so the stored entry shows
// the new values only once the platform has pushed them back.
class TestEntryPropertiesE2e : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so m_owner and what it still holds go before the
    // control, the client and the framework.
    LoopbackFramework m_framework;
    LoggedInClient m_client;
    MasterControl m_control;
    QObject m_owner;
    std::string m_propertiesIdentity;
    std::string m_catalogIdentity;

    // Null until the session has its catalog, which is why initTestCase polls it; entryNamed uses
    // it unchecked and must not run earlier.
    VsrClient::EntityEntryCatalog* catalog() const { return CapronaSession::instance()->entityEntryCatalog(); }

    // Returns null for a name the platform has not sent, which initTestCase uses to wait for the
    // first entries.
    VsrClient::EntityEntry* entryNamed(const QString& name) const
    {
        for (VsrClient::EntityEntry* entry : catalog()->allEntityEntries()) {
            if (entry->name() == name)
                return entry;
        }
        return nullptr;
    }

    // Counts the calls that reached the object since init() last cleared them.
    int calls(const std::string& identity, const std::string& operation) const
    {
        return m_control.callCount(identity, operation);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MessageRecorder::install();
        // Set before anything starts, so settings and data files go to Qt's test locations and not
        // to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        const QString error = startWithControl(m_framework, m_client, m_control);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(CapronaSession::create(m_client.helper, &m_owner));
        // The entries arrive asynchronously after login; the tests look them up by name at once,
        // so none may start before they are here.
        QTRY_VERIFY_WITH_TIMEOUT(catalog() && entryNamed(QStringLiteral("debian-web")), 20000);
        // Call counts and scripted exceptions are addressed by object identity, so the names are
        // taken from the running master.
        m_propertiesIdentity = m_client.platformMaster()->getEntryPropertiesManager()->ice_getIdentity().name;
        m_catalogIdentity = m_client.platformMaster()->getEntityCatalog()->ice_getIdentity().name;
    }

    void cleanupTestCase()
    {
        // If startup failed before the session was created, there is no instance to disconnect.
        if (CapronaSession::instance())
            CapronaSession::instance()->disconnect();
    }

    void init() { m_control->clearCalls(); }

    // Every page asks the platform for the entry's properties; the values
    // applied go back through the entity catalog and the platform pushes
    // the entry back.
    void editedThroughTheRouter()
    {
        VsrClient::EntityEntry* stored = entryNamed(QStringLiteral("debian-web"));
        // The dialog works on a clone. Were it given the stored entry, the checks at the end would
        // pass without any round trip.
        auto* copy = qobject_cast<VsrClient::DomainEntry*>(stored->clone(&m_owner));
        QVERIFY(copy);
        QVERIFY(!copy->isImmutable());
        EntryPropertiesDialog dialog(copy, nullptr, false, false);
        // The dialog only reports that the entry was validated; sending it is left to this
        // handler, which passes the edited copy to the catalog.
        connect(&dialog, &EntryPropertiesDialog::entryValidated, this,
                [this, copy] { catalog()->updateEntityEntry(copy, 0); });
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(showsPage(dialog, "Cpn::GeneralPage"), 10000);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties: debian-web > General"));
        // An editor is reached through the buddy of its label, so the test needs no object names.
        qobject_cast<QLineEdit*>(labelNamed(dialog.currentPage(), "Long name: ")->buddy())
            ->setText(QStringLiteral("Debian web server"));

        pageButton(dialog, "Veslora")->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsPage(dialog, "Cpn::VesloraPage"), 10000);
        QVERIFY(Vsr::DomainEntryPropertiesPtr::dynamicCast(dialog.currentPage()->properties()));
        qobject_cast<QCheckBox*>(labelNamed(dialog.currentPage(), "Immutable")->buddy())->setChecked(true);
        // One request for each page opened, General and Veslora; the edit made on General has to
        // survive the change of page.
        QCOMPARE(calls(m_propertiesIdentity, "getProperties"), 2);

        QSignalSpy validated(&dialog, &EntryPropertiesDialog::entryValidated);
        push(dialog, "Apply")->click();
        // The signal comes out while the button is being clicked, so no waiting is needed here,
        // unlike for the push below.
        QCOMPARE(validated.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The text entered under "Long name" comes back as the entry's shortName.
        QTRY_VERIFY_WITH_TIMEOUT(stored->shortName() == QLatin1String("Debian web server"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VsrClient::DomainEntry*>(stored)->isImmutable(), 10000);
        // Both pages were edited, yet the entry goes to the platform in a single call.
        QCOMPARE(calls(m_catalogIdentity, "updateEntry"), 1);
    }

    // A switch: the platform names its implementations, the page switches
    // to Open vSwitch with more ports, the VLAN page adds a VLAN, and the
    // platform takes the switch with its VLAN table and pushes it back.
    void switchEditedThroughTheRouter()
    {
        auto* stored = qobject_cast<VsrClient::SwitchEntry*>(entryNamed(QStringLiteral("core-switch")));
        QVERIFY(stored);
        auto* copy = qobject_cast<VsrClient::SwitchEntry*>(stored->clone(&m_owner));
        EntryPropertiesDialog dialog(copy, nullptr, false, false);
        connect(&dialog, &EntryPropertiesDialog::entryValidated, this,
                [this, copy] { catalog()->updateEntityEntry(copy, 0); });
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(showsPage(dialog, "Cpn::GeneralPage"), 10000);
        pageButton(dialog, "Network")->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsPage(dialog, "Cpn::SwitchPage"), 10000);
        auto* implementation =
            qobject_cast<QComboBox*>(labelNamed(dialog.currentPage(), "Implementation")->buddy());
        // Checked first, so that the change to Open vSwitch is known to be a real one.
        QCOMPARE(implementation->currentText(), QStringLiteral("Linux bridge"));
        implementation->setCurrentText(QStringLiteral("Open vSwitch"));
        qobject_cast<QSpinBox*>(labelNamed(dialog.currentPage(), "Ports")->buddy())->setValue(10);

        pageButton(dialog, "VLAN")->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsPage(dialog, "Cpn::VlanPage"), 10000);
        VlanModel* vlans = qobject_cast<VlanPage*>(dialog.currentPage())->vlanModel();
        // The ports were changed on the other page and not applied yet. The VLAN page must already
        // work with 10, and VLAN 0 must hold ports 0 to 9.
        QCOMPARE(vlans->portsNb(), 10);
        QCOMPARE(VlanModel::portsText(vlans->vlan(0).ports), QStringLiteral("0, 1, 2, 3, 4, 5, 6, 7, 8, 9"));
        vlans->addVlan({QStringLiteral("dmz"), 20, QString(), {}});
        // Port 9 goes from no membership to untagged in VLAN 20. The checks at the end expect it
        // there and no longer in VLAN 0.
        vlans->updatePorts({{9, PortState::None}}, {{9, PortState::Untagged}}, 20);

        push(dialog, "Apply")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // VLAN 20 exists in the stored entry only after the push, so once it is there the checks
        // below can read the entry without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(stored->vlans().contains(20), 10000);
        QCOMPARE(stored->switchType(), QStringLiteral("openVSwitch"));
        QCOMPARE(stored->portCount(), 10);
        QCOMPARE(stored->vlans().value(20).ports.keys(), QList<int>{9});
        QVERIFY(!stored->vlans().value(0).ports.contains(9));
    }

    // A properties request that fails builds no page and is only logged;
    // asking for a page again builds it.
    void failedPropertiesRequest()
    {
        VsrClient::EntityEntry* stored = entryNamed(QStringLiteral("core-switch"));
        // The clone also has m_owner as parent. Deleting it here first takes it off that parent's
        // list, so it is not deleted twice, and it is declared before the dialog so that it
        // outlives it.
        std::unique_ptr<VsrClient::CatalogItem> copy(stored->clone(&m_owner));
        MessageRecorder::clear();
        // Scripted before the dialog is built, because the constructor already asks for the first
        // page's properties; the dialog is not shown until the failure has been logged.
        m_control->scriptException(m_propertiesIdentity, "getProperties", "::Vsr::EntityError", "no properties");
        EntryPropertiesDialog dialog(copy.get(), nullptr, false, false);
        // The failure reaches the test as a logged message only. The recorder was cleared above,
        // so a message from an earlier test cannot satisfy this search.
        auto failureLogged = [] {
            for (const RecordedMessage& message : MessageRecorder::messages()) {
                if (message.text.contains(QLatin1String("begin_getProperties")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(failureLogged(), 10000);
        QVERIFY(!dialog.currentPage());
        // The first button stays checked although its page is missing, so a click on a button that
        // is already checked still has to send a new request.
        QCOMPARE(dialog.pageList()->buttons().first()->isChecked(), true);

        // Apply has nothing to apply; the dialog stays.
        dialog.show();
        push(dialog, "Apply")->click();
        QVERIFY(dialog.isVisible());

        pageButton(dialog, "General")->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsPage(dialog, "Cpn::GeneralPage"), 10000);
        // The failed request and the repeated one; the second is answered normally.
        QCOMPARE(calls(m_propertiesIdentity, "getProperties"), 2);
    }

    // A read-only dialog shows every page locked and sends nothing.
    void readOnlySendsNothing()
    {
        VsrClient::EntityEntry* stored = entryNamed(QStringLiteral("office-ap"));
        std::unique_ptr<VsrClient::CatalogItem> copy(stored->clone(&m_owner));
        EntryPropertiesDialog dialog(copy.get(), nullptr, true, false);
        // The signal alone is a failure here, even if nothing were sent after it.
        connect(&dialog, &EntryPropertiesDialog::entryValidated, this, [] { QFAIL("a read-only dialog applied"); });
        dialog.show();
        QVERIFY(!push(dialog, "Apply")->isEnabled());
        for (QToolButton* button : dialog.pageList()->buttons()) {
            button->click();
            // The previous page can stay current until the new properties arrive. Comparing the
            // page's title with the button's text makes sure the checks below look at the new
            // page.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.currentPage() && button->isChecked()
                                         && PropertyPageFactory::pageTitle(QString::fromLatin1(
                                                dialog.currentPage()->metaObject()->className()))
                                                == button->text(),
                                     10000);
            for (QLineEdit* line : dialog.currentPage()->findChildren<QLineEdit*>())
                QVERIFY(line->isReadOnly());
            // QComboBox has no read-only state, so a locked one has to be disabled, while a line
            // edit stays enabled and read-only.
            for (QComboBox* combo : dialog.currentPage()->findChildren<QComboBox*>())
                QVERIFY(!combo->isEnabled());
        }
        push(dialog, "Cancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(calls(m_catalogIdentity, "updateEntry"), 0);
        // Access rights go through an operation of their own, so it is counted apart from the
        // entry's update.
        QCOMPARE(calls(m_catalogIdentity, "setACLsForCatalogItem"), 0);
    }
};

QTEST_MAIN(TestEntryPropertiesE2e)
#include "tst_entrypropertiese2e.moc"
