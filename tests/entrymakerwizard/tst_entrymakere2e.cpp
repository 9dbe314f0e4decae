// The entry maker against the local platform master through the router: a
// domain made step by step with disks from the disk page, one of them
// chosen to boot, lands in the entity catalog with the storage's key; a double click on Create sends
// one request; a refusal shows the platform's reason and keeps the wizard
// open for another try.
#include "EntryFixtures.h"

#include <AddDiskPage.h>
#include <AddDiskSubPage.h>
#include <ButtonPage.h>
#include <AlignedToolButton.h>
#include <BootPage.h>
#include <CapronaSession.h>
#include <EntityCatalogModel.h>
#include <EntryMakerDialog.h>
#include <EntryMakerPageList.h>
#include <MacAddressManagerWidget.h>
#include <Page.h>
#include <PageHolder.h>
#include <SubPageContainer.h>

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <ModalAnswer.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/WifiAPEntry.h>

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// A double click as the window system delivers it: press, release, double
// click, release.
inline void doubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button);
    QTest::mouseRelease(widget, button);
    QTest::mouseDClick(widget, button);
    QTest::mouseRelease(widget, button);
}

const int Wait = 15000;

bool isMacAddress(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[0-9a-fA-F]{2}:){5}[0-9a-fA-F]{2}")));
    return pattern.match(text).hasMatch();
}

AlignedToolButton* kindButton(EntryMakerDialog& dialog, Vsr::EntityType type)
{
    for (AlignedToolButton* button : dialog.buttonPage()->buttons()) {
        if (button->property("entityType").value<Vsr::EntityType>() == type)
            return button;
    }
    return nullptr;
}

// Waits for the page of step index.
bool showsStep(EntryMakerDialog& dialog, int index)
{
    PageHolder* holder = dialog.pageHolder();
    return QTest::qWaitFor(
        [holder, index] { return holder->currentPage() && holder->currentIndex() == index; }, Wait);
}

} // namespace

class TestEntryMakerE2e : public QObject
{
    Q_OBJECT

private:
    LoopbackFramework m_framework;
    LoggedInClient m_client;
    MasterControl m_control;
    QObject m_owner;
    std::string m_makerIdentity;

    VsrClient::EntityEntryCatalog* catalog() const { return CapronaSession::instance()->entityEntryCatalog(); }

    QList<VsrClient::EntityEntry*> entriesNamed(const QString& name) const
    {
        QList<VsrClient::EntityEntry*> found;
        for (VsrClient::EntityEntry* entry : catalog()->allEntityEntries()) {
            if (entry->name() == name)
                found << entry;
        }
        return found;
    }

    int creations() const { return m_control.callCount(m_makerIdentity, "createEntry"); }

    // Starts a diode named name: its one step is shown, Next reads Create.
    void startDiode(EntryMakerDialog& dialog, const QString& name)
    {
        dialog.show();
        kindButton(dialog, Vsr::EntityTypeDiode)->click();
        dialog.nextButton()->click();
        QVERIFY(showsStep(dialog, 0));
        QCOMPARE(dialog.nextButton()->text(), QStringLiteral("Create"));
        QVERIFY(!dialog.previousButton()->isEnabled());
        editor<QLineEdit>(dialog.pageHolder()->currentPage(), QStringLiteral("Short name: "))->setText(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString error = startWithControl(m_framework, m_client, m_control);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(CapronaSession::create(m_client.helper, &m_owner));
        QTRY_VERIFY_WITH_TIMEOUT(catalog() && !entriesNamed(QStringLiteral("debian-web")).isEmpty(), 20000);
        m_makerIdentity = m_client.platformMaster()->getEntryMaker()->ice_getIdentity().name;
    }

    void cleanupTestCase()
    {
        if (CapronaSession::instance())
            CapronaSession::instance()->disconnect();
    }

    void init() { m_control->clearCalls(); }

    // Every step of a new domain, two disks added on the disk page, the
    // second chosen to boot, the shared storage chosen: the platform
    // creates the entry once and the catalog shows it with its disks, its
    // boot order and the storage's key.
    void domainWithDisk()
    {
        EntityCatalogModel model;
        model.setEntryCatalog(catalog());

        EntryMakerDialog dialog;
        dialog.show();
        doubleClick(kindButton(dialog, Vsr::EntityTypeDomain), Qt::LeftButton);
        QVERIFY(showsStep(dialog, 0));
        Page* general = dialog.pageHolder()->currentPage();
        editor<QLineEdit>(general, QStringLiteral("Short name: "))->setText(QStringLiteral("wizard-vm"));
        auto* storage = editor<QComboBox>(general, QStringLiteral("Destination Catalog: "));
        QCOMPARE(comboItems(storage), (QStringList{QStringLiteral("local"), QStringLiteral("shared")}));
        storage->setCurrentIndex(1);

        QStringList shown;
        for (int step = 0; step < 10; ++step) {
            QVERIFY2(showsStep(dialog, step), qPrintable(QString::number(step)));
            Page* page = dialog.pageHolder()->currentPage();
            shown << QString::fromLatin1(page->metaObject()->className());
            QCOMPARE(dialog.previousButton()->isEnabled(), step != 0);
            if (auto* disks = qobject_cast<AddDiskPage*>(page)) {
                QVERIFY(disks->container()->isShowingPlaceholder());
                disks->container()->addButton()->click();
                disks->container()->addButton()->click();
                editor<QLineEdit>(disks->container()->subPages().at(1), QStringLiteral("Source"))
                    ->setText(QStringLiteral("data_disk"));
            }
            // The second disk boots.
            if (auto* boot = qobject_cast<BootPage*>(page)) {
                const QList<QListWidgetItem*> second =
                    boot->findChild<QListWidget*>()->findItems(QStringLiteral("Disk 1"), Qt::MatchExactly);
                QCOMPARE(second.size(), 1);
                second.first()->setCheckState(Qt::Checked);
            }
            QCOMPARE(dialog.nextButton()->text(), step == 9 ? QStringLiteral("Create") : QStringLiteral("Next"));
            dialog.nextButton()->click();
            // A page that refuses its defaults would keep the wizard here.
            QVERIFY2(!dialog.pageHolder()->currentPage() || dialog.pageHolder()->currentIndex() != step,
                     qPrintable(shown.last()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.result() == QDialog::Accepted, Wait);
        QCOMPARE(shown.at(3), QStringLiteral("Cpn::AddDiskPage"));
        QCOMPARE(creations(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(entriesNamed(QStringLiteral("wizard-vm")).size() == 1, Wait);
        auto* made = qobject_cast<VsrClient::DomainEntry*>(entriesNamed(QStringLiteral("wizard-vm")).first());
        QVERIFY(made);
        QCOMPARE(made->domainType(), QStringLiteral("kvm"));
        QCOMPARE(made->path(), QStringLiteral("shared"));
        QCOMPARE(made->disks().size(), 2);
        const Vsr::Disk disk = made->disks().first();
        QCOMPARE(disk.source, QStringLiteral("default_disk"));
        QCOMPARE(disk.bus, QStringLiteral("sata"));
        // 10 GB in bytes, as the Disks page shows it.
        QCOMPARE(disk.virtualSize, Ice::Long(10) << 30);
        QCOMPARE(made->disks().at(1).target, QStringLiteral("sdb"));
        QCOMPARE(made->bootOrder(), QList<QString>{QStringLiteral("sdb")});
        QTRY_VERIFY_WITH_TIMEOUT(!model.match(model.index(0, 0), Qt::DisplayRole, QStringLiteral("wizard-vm"), 1,
                                              Qt::MatchExactly | Qt::MatchRecursive)
                                      .isEmpty(),
                                 Wait);
    }

    // Create clicked twice in a row, before the first answer: one entry,
    // one request, also once the platform is slow to answer.
    void doubleClickOnCreate()
    {
        m_control->scriptDelay(m_makerIdentity, "createEntry", 1500);
        EntryMakerDialog dialog;
        startDiode(dialog, QStringLiteral("clicked twice"));
        doubleClick(dialog.nextButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.pageHolder()->isCreating(), Wait);
        QVERIFY(!dialog.nextButton()->isEnabled());
        // Neither the step list nor a click of Next sends it again.
        dialog.pageHolder()->pageList()->buttons().first()->click();
        dialog.nextButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.result() == QDialog::Accepted, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(entriesNamed(QStringLiteral("clicked twice")).size() == 1, Wait);
        // A second request would have followed the first at once.
        QTest::qWait(1000);
        QCOMPARE(creations(), 1);
        QCOMPARE(entriesNamed(QStringLiteral("clicked twice")).size(), 1);
    }

    // The platform refuses: its reason is shown as plain text, the wizard
    // stays on its last step, and Create sends the corrected entry again.
    void refusal()
    {
        EntryMakerDialog dialog;
        startDiode(dialog, QStringLiteral("   "));
        // Blank names are the client's own refusal: nothing is sent.
        dialog.nextButton()->click();
        QCOMPARE(dialog.pageHolder()->currentIndex(), 0);
        QVERIFY(dialog.pageHolder()->currentPage());

        editor<QLineEdit>(dialog.pageHolder()->currentPage(), QStringLiteral("Short name: "))
            ->setText(QStringLiteral("refused"));
        m_control->scriptException(m_makerIdentity, "createEntry", "::Vsr::EntryCreationException",
                                   "<b>No room</b> on the platform");
        QString title, text;
        Qt::TextFormat format = Qt::AutoText;
        CpnTest::answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
            return true;
        });
        dialog.nextButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), Wait);
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(text, QStringLiteral("Unable to create the entity: <b>No room</b> on the platform"));
        QCOMPARE(format, Qt::PlainText);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.pageHolder()->isCreating(), Wait);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.nextButton()->isEnabled());
        QCOMPARE(dialog.nextButton()->text(), QStringLiteral("Create"));
        QVERIFY(entriesNamed(QStringLiteral("refused")).isEmpty());

        // The values are kept: Create again, this time accepted.
        dialog.nextButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.result() == QDialog::Accepted, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(entriesNamed(QStringLiteral("refused")).size() == 1, Wait);
        QCOMPARE(creations(), 2);
    }

    // Every other kind is made with the values of its steps' pages. A
    // value its last page needs, left empty, keeps the wizard on that page
    // until it is filled in. A page with a MAC address row asks the
    // platform for a random address: Next is pressed once it is shown, as a
    // user sees it, and the new entry carries it.
    void everyKind_data()
    {
        QTest::addColumn<Vsr::EntityType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("needed");

        QTest::newRow("switch") << Vsr::EntityTypeSwitch << "made switch" << QVariantMap();
        QTest::newRow("topology gate") << Vsr::EntityTypeTopologyGate << "made gate"
                                       << QVariantMap{{"Network", "lab-net"}};
        QTest::newRow("Wi-Fi access point") << Vsr::EntityTypeWifiAP << "made access point"
                                            << QVariantMap{{"SSID", "lab"}, {"Password", "long enough"}};
        QTest::newRow("hybrid netcard") << Vsr::EntityTypeHybridNetcard << "made hybrid card" << QVariantMap();
    }

    void everyKind()
    {
        QFETCH(Vsr::EntityType, type);
        QFETCH(QString, name);
        QFETCH(QVariantMap, needed);

        EntryMakerDialog dialog;
        dialog.show();
        kindButton(dialog, type)->click();
        dialog.nextButton()->click();
        QVERIFY(showsStep(dialog, 0));
        editor<QLineEdit>(dialog.pageHolder()->currentPage(), QStringLiteral("Short name: "))->setText(name);
        const int steps = dialog.pageHolder()->pageList()->buttons().size();
        QString shownMac;
        for (int step = 0; step < steps; ++step) {
            QVERIFY2(showsStep(dialog, step), qPrintable(QString::number(step)));
            Page* page = dialog.pageHolder()->currentPage();
            for (MacAddressManagerWidget* mac : page->findChildren<MacAddressManagerWidget*>()) {
                QTRY_VERIFY_WITH_TIMEOUT(isMacAddress(mac->macAddress()), Wait);
                shownMac = mac->macAddress();
            }
            if (step == steps - 1 && !needed.isEmpty()) {
                dialog.nextButton()->click();
                QCOMPARE(dialog.pageHolder()->currentPage(), page);
                QCOMPARE(dialog.pageHolder()->currentIndex(), step);
                QVERIFY(dialog.pageHolder()->pageList()->buttons().at(step)->isChecked());
                QVERIFY(dialog.nextButton()->isEnabled());
                for (auto it = needed.cbegin(); it != needed.cend(); ++it)
                    editor<QLineEdit>(page, it.key())->setText(it.value().toString());
            }
            dialog.nextButton()->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.result() == QDialog::Accepted, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(entriesNamed(name).size() == 1, Wait);
        QCOMPARE(QString::fromStdString(entriesNamed(name).first()->entryPtr()->ice_id()),
                 QString::fromStdString(dialog.entry()->entryPtr()->ice_id()));
        if (auto* accessPoint = qobject_cast<VsrClient::WifiAPEntry*>(entriesNamed(name).first())) {
            QCOMPARE(accessPoint->ssid(), needed.value(QStringLiteral("SSID")).toString());
            QCOMPARE(accessPoint->password(), needed.value(QStringLiteral("Password")).toString());
            QCOMPARE(accessPoint->macAddress(), shownMac);
        }
    }
};

QTEST_MAIN(TestEntryMakerE2e)
#include "tst_entrymakere2e.moc"
