// The disk page of a new domain: the placeholder tab, disks added with
// their defaults, tabs closed and moved (titles and disk order follow the
// tabs), the checks of a disk's name, and what reaches the entry.
#include "EntryFixtures.h"

#include <AddDiskPage.h>
#include <AddDiskSubPage.h>
#include <SubPageContainer.h>

#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

const Ice::Long GiB = Ice::Long(1) << 30;

// Sizes are bytes, as the platform keeps them.
Vsr::Disk disk(const QString& source, const QString& bus = QStringLiteral("sata"), Ice::Long size = 20 * GiB)
{
    Vsr::Disk value = AddDiskSubPage::defaultValue();
    value.source = source;
    value.bus = bus;
    value.virtualSize = size;
    value.realSize = 4096;
    return value;
}

QStringList tabTitles(QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

QStringList sources(const QList<Vsr::Disk>& disks)
{
    QStringList names;
    for (const Vsr::Disk& value : disks)
        names << value.source;
    return names;
}

QLineEdit* sourceEdit(AddDiskSubPage* page)
{
    return editor<QLineEdit>(page, QStringLiteral("Source"));
}

} // namespace

class TestAddDiskPage : public QObject
{
    Q_OBJECT

private:
    QObject m_owner;

    std::unique_ptr<AddDiskPage> makePage(VsrClient::DomainEntry* entry,
                                          Vsr::EntryPropertiesPtr properties = domainProperties())
    {
        return std::make_unique<AddDiskPage>(entry, properties, 0, false, true, nullptr);
    }

private Q_SLOTS:
    // No disk: one placeholder tab that cannot be closed; the add button
    // replaces it by "Disk 0" holding a new disk, which validation hands to
    // the entry whole. Closing that disk brings the placeholder back.
    void placeholderAndNewDisk()
    {
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        auto page = makePage(entry);
        SubPageContainer<AddDiskSubPage>* tabs = page->container();
        QCOMPARE(tabTitles(tabs), QStringList{QStringLiteral("Empty Disk")});
        QCOMPARE(qobject_cast<QLabel*>(tabs->widget(0))->text(), QStringLiteral("There are no disks"));
        QVERIFY(!tabs->tabsClosable());

        tabs->addButton()->click();
        QCOMPARE(tabTitles(tabs), QStringList{QStringLiteral("Disk 0")});
        QVERIFY(tabs->tabsClosable());
        AddDiskSubPage* sub = tabs->subPages().value(0);
        QCOMPARE(sourceEdit(sub)->text(), QStringLiteral("default_disk"));
        QCOMPARE(editor<QComboBox>(sub, QStringLiteral("Bus"))->currentText(), QStringLiteral("sata"));
        QCOMPARE(sub->findChild<QSpinBox*>()->value(), 10);
        QCOMPARE(AddDiskSubPage::defaultValue().virtualSize, 10 * GiB);

        QVERIFY(page->validate());
        QCOMPARE(entry->disks().size(), 1);
        Vsr::Disk named = AddDiskSubPage::defaultValue();
        named.target = QStringLiteral("sda");
        QVERIFY(entry->disks().at(0) == named);

        emit tabs->tabCloseRequested(0);
        QCOMPARE(tabTitles(tabs), QStringList{QStringLiteral("Empty Disk")});
        QVERIFY(!tabs->tabsClosable());
        QVERIFY(tabs->addButton()->isVisibleTo(page.get()));
        QVERIFY(page->validate());
        QVERIFY(entry->disks().isEmpty());
    }

    // Edits reach the entry on validation only; members the page does not
    // show pass through; a moved tab moves its disk and titles follow the
    // positions.
    void editsAndOrder()
    {
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        QCOMPARE(entry->setDisks({disk(QStringLiteral("system")), disk(QStringLiteral("data"), QStringLiteral("ide"))}),
                 0);
        auto page = makePage(entry);
        SubPageContainer<AddDiskSubPage>* tabs = page->container();
        AddDiskSubPage* data = tabs->subPages().at(1);
        QCOMPARE(data->findChild<QSpinBox*>()->value(), 20);
        sourceEdit(data)->setText(QStringLiteral("data.qcow2"));
        editor<QComboBox>(data, QStringLiteral("Bus"))->setCurrentText(QStringLiteral("sata"));
        data->findChild<QSlider*>()->setValue(250);
        QCOMPARE(sources(entry->disks()), (QStringList{QStringLiteral("system"), QStringLiteral("data")}));

        tabs->tabBar()->moveTab(1, 0);
        QCOMPARE(tabTitles(tabs), (QStringList{QStringLiteral("Disk 0"), QStringLiteral("Disk 1")}));
        QVERIFY(page->validate());
        const QList<Vsr::Disk> disks = entry->disks();
        QCOMPARE(sources(disks), (QStringList{QStringLiteral("data.qcow2"), QStringLiteral("system")}));
        QCOMPARE(disks.at(0).bus, QStringLiteral("sata"));
        QCOMPARE(disks.at(0).virtualSize, 250 * GiB);
        QCOMPARE(disks.at(0).realSize, Ice::Long(4096));
        QCOMPARE(disks.at(0).driverType, QStringLiteral("qcow2"));
        QCOMPARE(disks.at(1).virtualSize, 20 * GiB);

        emit tabs->tabCloseRequested(0);
        QCOMPARE(tabTitles(tabs), QStringList{QStringLiteral("Disk 0")});
    }

    // Disks are named by position as the platform names them, so that the
    // boot order tells them apart; it follows a disk that moves and
    // forgets one that is removed.
    void targetsAndBootOrder()
    {
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        QCOMPARE(entry->setDisks({disk(QStringLiteral("system")), disk(QStringLiteral("data"))}), 0);
        QVERIFY(makePage(entry)->validate());
        QCOMPARE(VsrClient::DomainEntry::targetsOf(entry->disks()), (QList<QString>{"sda", "sdb"}));

        entry->setBootOrder({QStringLiteral("sdb"), QStringLiteral("hd")});
        auto moved = makePage(entry);
        moved->container()->tabBar()->moveTab(1, 0);
        QVERIFY(moved->validate());
        QCOMPARE(sources(entry->disks()), (QStringList{QStringLiteral("data"), QStringLiteral("system")}));
        QCOMPARE(VsrClient::DomainEntry::targetsOf(entry->disks()), (QList<QString>{"sda", "sdb"}));
        QCOMPARE(entry->bootOrder(), (QList<QString>{"sda", "hd"}));

        auto removed = makePage(entry);
        emit removed->container()->tabCloseRequested(0);
        QVERIFY(removed->validate());
        QCOMPARE(sources(entry->disks()), QStringList{QStringLiteral("system")});
        QCOMPARE(entry->bootOrder(), QList<QString>{"hd"});
    }

    // A bus list entry left empty is the platform's default: shown as
    // "Default", stored as an empty bus.
    void defaultBus()
    {
        Vsr::DomainEntryPropertiesPtr properties =
            Vsr::DomainEntryPropertiesPtr::dynamicCast(domainProperties());
        properties->diskBuses = QStringList{QStringLiteral("sata"), QString()};
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        QCOMPARE(entry->setDisks({disk(QStringLiteral("system"))}), 0);
        auto page = makePage(entry, properties);
        auto* bus = editor<QComboBox>(page->container()->subPages().at(0), QStringLiteral("Bus"));
        QCOMPARE(comboItems(bus), (QStringList{QStringLiteral("sata"), QStringLiteral("Default")}));
        bus->setCurrentIndex(1);
        QVERIFY(page->validate());
        QCOMPARE(entry->disks().at(0).bus, QString());
    }

    // A disk image is a file of the domain's folder on the platform: its
    // name is checked as the platform checks it. A refused name marks its
    // row and its tab, and the page stays invalid.
    void sourceNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("reason");

        const QString slashOrEmpty = QStringLiteral("Disk name cannot contain a / and must not be empty");
        const QString other = QStringLiteral("Disk name cannot contain a \\ or a control character, start with a "
                                             "dot or be longer than 255 bytes");
        QTest::newRow("plain") << "data-1.qcow2" << true << QString();
        QTest::newRow("spaces and accents") << QString::fromUtf8("disque système") << true << QString();
        QTest::newRow("empty") << "" << false << slashOrEmpty;
        QTest::newRow("path") << "images/data" << false << slashOrEmpty;
        QTest::newRow("absolute") << "/etc/passwd" << false << slashOrEmpty;
        QTest::newRow("parent") << ".." << false << other;
        QTest::newRow("hidden") << ".data" << false << other;
        QTest::newRow("backslash") << "..\\data" << false << other;
        QTest::newRow("control character") << "da\nta" << false << other;
        QTest::newRow("too long") << QString(256, QLatin1Char('d')) << false << other;
    }

    void sourceNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(QString, reason);

        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        QCOMPARE(entry->setDisks({disk(QStringLiteral("system")), disk(QStringLiteral("data"))}), 0);
        auto page = makePage(entry);
        SubPageContainer<AddDiskSubPage>* tabs = page->container();
        AddDiskSubPage* data = tabs->subPages().at(1);
        QCOMPARE(data->findChild<QSpinBox*>()->value(), 20);
        sourceEdit(data)->setText(name);
        tabs->setCurrentIndex(0);

        QCOMPARE(page->validate(), accepted);
        QLabel* label = labelNamed(data, QStringLiteral("Source"));
        QCOMPARE(label->toolTip(), reason);
        QCOMPARE(label->styleSheet().isEmpty(), accepted);
        QCOMPARE(tabs->currentIndex(), accepted ? 0 : 1);

        // Corrected, the row is cleared again.
        sourceEdit(data)->setText(QStringLiteral("data"));
        QVERIFY(page->validate());
        QVERIFY(label->toolTip().isEmpty());
        QVERIFY(label->styleSheet().isEmpty());
    }

    // Disks added one after the other all start as "default_disk": the
    // platform keeps one file per name, so the later of two equal names is
    // refused before anything is sent.
    void equalNames()
    {
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        auto page = makePage(entry);
        SubPageContainer<AddDiskSubPage>* tabs = page->container();
        tabs->addButton()->click();
        tabs->addButton()->click();
        tabs->addButton()->click();
        QCOMPARE(tabTitles(tabs), (QStringList{QStringLiteral("Disk 0"), QStringLiteral("Disk 1"), QStringLiteral("Disk 2")}));
        sourceEdit(tabs->subPages().at(2))->setText(QStringLiteral("data"));
        tabs->setCurrentIndex(0);

        QVERIFY(!page->validate());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(labelNamed(tabs->subPages().at(1), QStringLiteral("Source"))->toolTip(),
                 QStringLiteral("Another disk already has this name"));
        QVERIFY(labelNamed(tabs->subPages().at(0), QStringLiteral("Source"))->toolTip().isEmpty());

        sourceEdit(tabs->subPages().at(1))->setText(QStringLiteral("logs"));
        QVERIFY(page->validate());
        QCOMPARE(sources(entry->disks()),
                 (QStringList{QStringLiteral("default_disk"), QStringLiteral("logs"), QStringLiteral("data")}));
    }

    // The page cannot stand without a domain's properties.
    void needsDomainProperties()
    {
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &m_owner);
        QVERIFY_EXCEPTION_THROWN(makePage(entry, switchProperties()), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(makePage(entry, nullptr), IceUtil::NullHandleException);
    }
};

QTEST_MAIN(TestAddDiskPage)
#include "tst_adddiskpage.moc"
