// The device pages of a domain: disks, network cards, boot order, USB and
// CD/DVD drives; what they list, what they write back, how the boot order
// follows renumbered cards and drives, and what a locked page leaves alone.
#include "EntryFixtures.h"

#include <BootPage.h>
#include <DiskPage.h>
#include <DiskSubPage.h>
#include <DomainIsoPage.h>
#include <DomainIsoSubPage.h>
#include <MacAddressManagerWidget.h>
#include <NetworkPage.h>
#include <NetworkSubPage.h>
#include <SubPageContainer.h>
#include <UsbPage.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// Builds a file-backed disk; the bus follows from the device. disk("sda", source) gives a sata
// disk, while "cdrom" as the third argument gives an ide drive. Fields not named here keep the
// defaults of Vsr::Disk.
Vsr::Disk disk(const QString& target, const QString& source, const QString& device = QStringLiteral("disk"))
{
    Vsr::Disk value;
    value.type = QStringLiteral("file");
    value.device = device;
    value.source = source;
    value.target = target;
    value.bus = device == QLatin1String("cdrom") ? QStringLiteral("ide") : QStringLiteral("sata");
    return value;
}

// Builds a bridged virtio card whose name is derived from its index, so card(2, mac) is called
// "eth2". The boot order refers to cards by this name.
Vsr::MachineNetcard card(int index, const QString& mac)
{
    Vsr::MachineNetcard value;
    value.index = index;
    value.name = QStringLiteral("eth%1").arg(index);
    value.macAddress = mac;
    value.type = QStringLiteral("bridge");
    value.model = QStringLiteral("virtio");
    return value;
}

// A kvm domain with two disks, a drive without medium, a drive with an ISO
// and three cards.
VsrClient::DomainEntry* equippedDomain(QObject* parent, const QString& type = QStringLiteral("kvm"))
{
    VsrClient::DomainEntry* entry = domain(type, parent);
    entry->setDefaultValues();
    entry->setDomainType(type);
    entry->setDisks({disk("sda", "local:/disks/system.qcow2"), disk("sdb", "local:/disks/data.qcow2")});
    // Neither drive has a target. Tests that put a drive in the boot order use the name its
    // position gives, so the ISO drive, second in the list, is "xvdb".
    entry->setCdromDrives({disk(QString(), QString(), "cdrom"), disk(QString(), "iso:/debian.iso", "cdrom")});
    // The last digit of each address equals the original index, 0 to 2. Names and indexes change
    // when cards are renumbered, so the address is what identifies a card afterwards.
    Vsr::MachineNetcardMap cards;
    for (int i = 0; i < 3; ++i)
        cards.insert(i, card(i, QStringLiteral("52:54:00:00:00:0%1").arg(i)));
    entry->setNetcards(cards);
    return entry;
}

// Works for any page class that shares this constructor signature. The page gets a null parent, so
// the returned pointer is its only owner and destroys it at the end of the test.
template <typename P>
std::unique_ptr<P> makePage(VsrClient::DomainEntry* entry, FieldFlags flags = 0, bool isDefined = false)
{
    return std::make_unique<P>(entry, domainProperties(), flags, isDefined, false, nullptr);
}

// Takes the first tab widget below the page. The cast is unchecked, so T must be the sub page type
// that this page really uses. A qobject_cast could not tell the types apart, because moc does not
// support class templates.
template <typename T>
SubPageContainer<T>* container(QWidget* page)
{
    return static_cast<SubPageContainer<T>*>(page->findChild<QTabWidget*>());
}

// Titles come in the current tab order, so a moved or closed tab shows up in the result.
QStringList tabTitles(QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Texts come in row order. With checkedOnly, just the rows in state Checked count, which makes the
// result the boot sequence as the user sees it.
QStringList listTexts(QListWidget* list, bool checkedOnly = false)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (!checkedOnly || list->item(row)->checkState() == Qt::Checked)
            texts << list->item(row)->text();
    }
    return texts;
}

// Answers the next modal message box with button.
void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // Must be called before the action that opens the box. A modal box runs its own event loop,
    // and the queued timer fires inside that loop while the caller is still blocked. If no message
    // box is active by then, nothing is clicked and text stays unchanged, so a test that needs the
    // box has to check text or the outcome. The button must be one the box offers, and text must
    // live until the timer has fired.
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// Flattens the device settings of an entry into one string, so that a single comparison before and
// after shows a write to any of them. A setting not joined in here would change unnoticed; extend
// the list when a page learns to write a new one.
QString deviceState(VsrClient::DomainEntry* entry)
{
    QStringList state;
    for (const Vsr::Disk& value : entry->disks() + entry->cdromDrives())
        state << value.source << value.bus << value.target << QString::number(value.connected);
    // Held in a local so that both iterators come from the same map. Key and index are recorded
    // separately below, because renumbering could change one without the other.
    const Vsr::MachineNetcardMap cards = entry->netcards();
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        state << QString::number(it.key()) << QString::number(it->index) << it->name << it->macAddress << it->model
              << it->type << it->description;
    }
    state << entry->bootOrder() << QString::number(entry->isUefiBoot()) << QString::number(entry->isBootMenuEnabled())
          << entry->architecture().kernel << entry->usbControllerVersion()
          << QString::number(entry->usbRedirectionCount());
    return state.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Tests share no state: each one builds its own entry. The owner is declared before the
// pages, so the pages are destroyed first and do not outlive it.
class TestDevicePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void disksListed()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        auto page = makePage<DiskPage>(entry);
        auto* tabs = container<DiskSubPage>(page.get());
        QCOMPARE(tabTitles(tabs), (QStringList{"Disk 0", "Disk 1"}));
        // The set of disks is fixed on this page: there is no button to add a tab and no way to
        // close one.
        QVERIFY(!tabs->addButton());
        QVERIFY(!tabs->tabsClosable());
        auto* first = tabs->subPages().first();
        QCOMPARE(editor<QLineEdit>(first, "Source")->text(), QStringLiteral("local:/disks/system.qcow2"));
        QVERIFY(editor<QLineEdit>(first, "Source")->isReadOnly());
        QVERIFY(labelNamed(first, "- / -"));

        // Without disks the page still shows one placeholder tab, and validating it succeeds.
        entry->setDisks({});
        auto empty = makePage<DiskPage>(entry);
        QCOMPARE(tabTitles(container<DiskSubPage>(empty.get())), QStringList{"Empty disk"});
        QVERIFY(empty->validate());
    }

    // The bus changes only after the user confirms it.
    void diskBusNeedsConfirmation()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        auto page = makePage<DiskPage>(entry);
        page->show();
        auto* first = container<DiskSubPage>(page.get())->subPages().first();
        auto* bus = editor<QComboBox>(first, "Bus");
        QCOMPARE(bus->currentText(), QStringLiteral("sata"));

        QString question;
        // Queued before the combo box changes, because setCurrentText returns only after the box
        // has been answered. The question is therefore already filled in on the line after it.
        answerNextBox(QMessageBox::No, &question);
        bus->setCurrentText(QStringLiteral("ide"));
        QVERIFY(question.startsWith(QLatin1String("Do you really want to change the disk bus ?")));
        // Answering No puts the old bus back into the editor, so the following validate writes
        // "sata" again.
        QCOMPARE(bus->currentText(), QStringLiteral("sata"));
        QVERIFY(page->validate());
        QCOMPARE(entry->disks().first().bus, QStringLiteral("sata"));

        answerNextBox(QMessageBox::Yes);
        bus->setCurrentText(QStringLiteral("ide"));
        QCOMPARE(bus->currentText(), QStringLiteral("ide"));
        QVERIFY(page->validate());
        QCOMPARE(entry->disks().first().bus, QStringLiteral("ide"));
        // The second disk has its own sub page and keeps its bus.
        QCOMPARE(entry->disks().last().bus, QStringLiteral("sata"));
    }

    // The type is compared with regard to case: "file" offers the download, "File" does not.
    void diskDownloadOffered_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("offered");

        QTest::newRow("file") << "file" << true;
        QTest::newRow("other case") << "File" << false;
        QTest::newRow("block") << "block" << false;
    }

    void diskDownloadOffered()
    {
        QFETCH(QString, type);
        QFETCH(bool, offered);

        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        Vsr::Disk value = disk("sda", "local:/disks/system.qcow2");
        value.type = type;
        // The sub page is built directly from a disk value, so the type under test need not be
        // stored in the entry first.
        DiskSubPage page(value, entry, domainProperties(), 0, false, false, nullptr);
        QPushButton* download = page.findChild<QPushButton*>();
        QCOMPARE(download->text(), QStringLiteral("Download disk"));
        // The page is never shown, so isVisible() would be false for every row. isHidden() tells
        // whether the button itself was hidden explicitly.
        QCOMPARE(!download->isHidden(), offered);
    }

    // Cards are renumbered by position; the boot order keeps pointing at
    // the same cards and forgets a removed one.
    void cardsRenumbered()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        // The order names the last card and the first one, so the test covers both a card that
        // gets a new number and a card that is removed.
        entry->setBootOrder({QStringLiteral("sda"), QStringLiteral("eth2"), QStringLiteral("eth0")});
        auto page = makePage<NetworkPage>(entry);
        auto* tabs = container<NetworkSubPage>(page.get());
        QCOMPARE(tabTitles(tabs), (QStringList{"eth0", "eth1", "eth2"}));
        // Stands in for a click on the close button of the first tab. The card with the address
        // ending in 00 goes, and the remaining tabs are renamed at once, before anything is
        // validated.
        Q_EMIT tabs->tabCloseRequested(0);
        QCOMPARE(tabTitles(tabs), (QStringList{"eth0", "eth1"}));
        QVERIFY(page->validate());
        // After validate the former eth1 and eth2 hold the keys 0 and 1, with index and name to
        // match; their addresses, ending in 01 and 02, show that they are the same cards.
        const Vsr::MachineNetcardMap cards = entry->netcards();
        QCOMPARE(cards.keys(), (QList<Ice::Long>{0, 1}));
        QCOMPARE(cards.value(0).name, QStringLiteral("eth0"));
        QCOMPARE(cards.value(0).macAddress, QStringLiteral("52:54:00:00:00:01"));
        QCOMPARE(cards.value(1).index, Ice::Long(1));
        QCOMPARE(cards.value(1).macAddress, QStringLiteral("52:54:00:00:00:02"));
        // The removed eth0 is dropped and eth2 has become eth1, so "sda, eth2, eth0" turns into
        // "sda, eth1". The new eth0 must not inherit the boot place of the card that had the name
        // before.
        QCOMPARE(entry->bootOrder(), (QList<QString>{"sda", "eth1"}));

        // Moving the two cards swaps their names, and the boot order follows.
        auto again = makePage<NetworkPage>(entry);
        // The card ending in 02 moves from position 1 to 0 and is renamed from eth1 to eth0. Its
        // boot entry changes with it, though the user never touched the boot order.
        container<NetworkSubPage>(again.get())->tabBar()->moveTab(0, 1);
        QVERIFY(again->validate());
        QCOMPARE(entry->netcards().value(0).macAddress, QStringLiteral("52:54:00:00:00:02"));
        QCOMPARE(entry->bootOrder(), (QList<QString>{"sda", "eth0"}));
    }

    // Letter case does not matter, but six complete pairs are required; an empty address is
    // refused too.
    void macAddressChecked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");

        QTest::newRow("lower case") << "52:54:00:ab:cd:ef" << true;
        QTest::newRow("upper case") << "52:54:00:AB:CD:EF" << true;
        QTest::newRow("mixed case") << "52:54:00:aB:Cd:eF" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("five pairs") << "52:54:00:ab:cd" << false;
        QTest::newRow("incomplete pair") << "52:54:00:ab:cd:e" << false;
    }

    void macAddressChecked()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);

        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        auto page = makePage<NetworkPage>(entry);
        auto* tabs = container<NetworkSubPage>(page.get());
        // The second card is edited on purpose: after a refusal the page must bring the faulty tab
        // to the front, and only an index other than 0 shows that it switched.
        NetworkSubPage* second = tabs->subPages().at(1);
        QLabel* macLabel = labelNamed(second, "Mac address");
        QVERIFY(macLabel);
        auto* line = qobject_cast<QLineEdit*>(second->findChild<MacAddressManagerWidget*>()->macAddressRow().at(1));
        QVERIFY(line);
        line->setText(address);
        QCOMPARE(page->validate(), valid);
        // Compared with the text of the editor rather than with the test data, so the test does
        // not depend on how the editor presents the address. A refused address leaves the stored
        // one in place.
        QCOMPARE(entry->netcards().value(1).macAddress,
                 valid ? line->text() : QStringLiteral("52:54:00:00:00:01"));
        QCOMPARE(macLabel->styleSheet(), valid ? QString() : QStringLiteral("color: red;"));
        if (!valid)
            QCOMPARE(tabs->currentIndex(), 1);
    }

    // qemu takes a typed model; kvm keeps a model the platform no longer
    // lists instead of writing it away.
    void cardModels()
    {
        QObject owner;
        VsrClient::DomainEntry* qemu = equippedDomain(&owner, QStringLiteral("qemu"));
        // The map is a copy, so the changed model reaches the entry only through setNetcards. The
        // same map serves the kvm domain below.
        Vsr::MachineNetcardMap cards = qemu->netcards();
        cards[0].model = QStringLiteral("ne2k_pci");
        qemu->setNetcards(cards);
        auto qemuPage = makePage<NetworkPage>(qemu);
        auto* model = editor<QComboBox>(container<NetworkSubPage>(qemuPage.get())->subPages().first(), "Model");
        QVERIFY(model->isEditable());
        QCOMPARE(model->currentText(), QStringLiteral("ne2k_pci"));

        VsrClient::DomainEntry* kvm = equippedDomain(&owner);
        kvm->setNetcards(cards);
        auto kvmPage = makePage<NetworkPage>(kvm);
        auto* kvmModel = editor<QComboBox>(container<NetworkSubPage>(kvmPage.get())->subPages().first(), "Model");
        // A combo box that is not editable can show only texts from its item list, so the page
        // must have added the stored model as an item of its own.
        QVERIFY(!kvmModel->isEditable());
        QCOMPARE(kvmModel->currentText(), QStringLiteral("ne2k_pci"));
        QVERIFY(kvmPage->validate());
        QCOMPARE(kvm->netcards().value(0).model, QStringLiteral("ne2k_pci"));
    }

    // Booting devices first in boot order, then the others in device order.
    void bootListOrder()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        Vsr::MachineNetcardMap oneCard;
        oneCard.insert(0, card(0, QStringLiteral("52:54:00:00:00:00")));
        entry->setNetcards(oneCard);
        // The second disk and the card are set to boot, in an order that differs from the device
        // order. The list must therefore start with Disk 1 and Netcard 0, followed by the
        // unchecked Disk 0 and the two drives.
        entry->setBootOrder({QStringLiteral("sdb"), QStringLiteral("eth0")});
        auto page = makePage<BootPage>(entry);
        auto* list = page->findChild<QListWidget*>();
        QCOMPARE(listTexts(list),
                 (QStringList{"Disk 1", "Netcard 0", "Disk 0", "CD-ROM 0", "CD-ROM 1 (iso:/debian.iso)"}));
        QCOMPARE(listTexts(list, true), (QStringList{"Disk 1", "Netcard 0"}));

        // The second drive moved to the top and checked boots first.
        list->setCurrentRow(4);
        // Four steps take row 4 to the top; the fifth checks that a click on the first row changes
        // nothing.
        for (int i = 0; i < 5; ++i)
            page->_upButtonClickedSlot();
        QCOMPARE(list->currentRow(), 0);
        // Row 0 is now CD-ROM 1 and row 1 is Disk 1. Checking the one and unchecking the other
        // leaves CD-ROM 1 and Netcard 0, in that order.
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(page->validate());
        // The drive has no stored target, so its key comes from its position: the second drive is
        // "xvdb".
        QCOMPARE(entry->bootOrder(), (QList<QString>{"xvdb", "eth0"}));

        // Unchecking everything is a valid choice and stores an empty boot order.
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(Qt::Unchecked);
        QVERIFY(page->validate());
        QVERIFY(entry->bootOrder().isEmpty());
    }

    // Keys of no listed device are listed and kept; the stored order is
    // written only when the user changed the list.
    void bootOrderKeepsWhatTheUserLeft_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("toggled");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("expected");

        // Neither key is the target or name of a device in the fixture, so each gets a row of its
        // own showing the raw key.
        const QStringList classes{"hd", "cdrom"};
        const QStringList shownClasses{"Other device (hd)", "Other device (cdrom)"};
        QTest::newRow("device classes, untouched") << classes << QString() << shownClasses << classes;
        // The list shows the disk once, yet the stored order keeps both entries, since the user
        // changed nothing.
        QTest::newRow("a key given twice, untouched")
            << QStringList{"sdb", "sdb"} << QString() << QStringList{"Disk 1"} << QStringList{"sdb", "sdb"};
        // Rows that boot come first in the list, so the newly checked disk is written after the
        // two classes that were already there.
        QTest::newRow("a disk checked") << classes << "Disk 0" << shownClasses + QStringList{"Disk 0"}
                                        << QStringList{"hd", "cdrom", "sda"};
        QTest::newRow("a device class unchecked")
            << classes << "Other device (hd)" << QStringList{"Other device (cdrom)"} << QStringList{"cdrom"};
    }

    void bootOrderKeepsWhatTheUserLeft()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, toggled);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, expected);

        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        entry->setBootOrder(stored);
        auto page = makePage<BootPage>(entry);
        auto* list = page->findChild<QListWidget*>();
        // An empty text means that the list is left alone. Otherwise the text must match exactly
        // one row, whose check state is flipped.
        if (!toggled.isEmpty()) {
            const QList<QListWidgetItem*> items = list->findItems(toggled, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            items.first()->setCheckState(items.first()->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        QCOMPARE(listTexts(list, true), checked);
        QVERIFY(page->validate());
        // The conversion gives both sides of the comparison the same type.
        QCOMPARE(QStringList(entry->bootOrder()), expected);
    }

    // The fields are written one by one: the kernel path is refused and validate fails, yet
    // firmware, boot menu and initrd reach the entry. A false result therefore does not mean that
    // the entry is unchanged.
    void bootFirmwareAndKernel()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        auto page = makePage<BootPage>(entry);
        for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
            if (button->text() == QLatin1String("UEFI"))
                button->setChecked(true);
        }
        editor<QCheckBox>(page.get(), "Show boot menu")->setChecked(true);
        editor<QLineEdit>(page.get(), "Kernel: ")->setText(QStringLiteral("boot/vmlinuz"));
        editor<QLineEdit>(page.get(), "Initrd: ")->setText(QStringLiteral("initrd.img"));
        QVERIFY(!page->validate());
        QVERIFY(isRefused(labelNamed(page.get(), "Kernel: ")));
        QVERIFY(entry->isUefiBoot());
        QVERIFY(entry->isBootMenuEnabled());
        QCOMPARE(entry->architecture().initrd, QStringLiteral("initrd.img"));
        QCOMPARE(entry->architecture().kernel, QString());
    }

    // These types have no boot device list; the rows name a label that must appear in its place.
    void bootPerType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("lxc") << "lxc" << QStringList{"Console count"};
        QTest::newRow("vmware") << "vmware" << QStringList{"No boot options"};
    }

    void bootPerType()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, texts);

        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner, type);
        auto page = makePage<BootPage>(entry);
        QVERIFY(!page->findChild<QListWidget*>());
        for (const QString& text : texts)
            QVERIFY2(labelNamed(page.get(), text), qPrintable(text));
        // Only the lxc page has an editor to try: it allows no count below 1, and validate stores
        // the chosen 3.
        if (type == QLatin1String("lxc")) {
            auto* count = page->findChild<QSpinBox*>();
            QCOMPARE(count->minimum(), 1);
            count->setValue(3);
            QVERIFY(page->validate());
            QCOMPARE(entry->consoleCount(), 3);
        }
    }

    // A stored count beyond the box's range is shown refused, not cut.
    void usbRedirections()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        auto page = makePage<UsbPage>(entry);
        // Only the count is edited; the controller version is expected to be "USB 2" after
        // validate all the same.
        editor<QSpinBox>(page.get(), "USB redirections")->setValue(4);
        QVERIFY(page->validate());
        QCOMPARE(entry->usbRedirectionCount(), 4);
        QCOMPARE(entry->usbControllerVersion(), QStringLiteral("USB 2"));

        // A spin box limits its value to its range, so writing that value back would silently
        // lower the count. The page has to refuse instead and leave 150 in the entry.
        entry->setUsbRedirectionCount(150);
        auto tooMany = makePage<UsbPage>(entry);
        QVERIFY(isRefused(labelNamed(tooMany.get(), "USB redirections")));
        QVERIFY(!tooMany->validate());
        QCOMPARE(entry->usbRedirectionCount(), 150);
    }

    // A new drive is a connected IDE CD-ROM without medium; stored drives
    // get their targets in list order.
    void cdromDrives()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        // The drive with the ISO boots first.
        entry->setBootOrder({QStringLiteral("xvdb"), QStringLiteral("sda")});
        auto page = makePage<DomainIsoPage>(entry);
        auto* tabs = container<DomainIsoSubPage>(page.get());
        QCOMPARE(tabTitles(tabs), (QStringList{"CD/DVD 0", "CD/DVD 1"}));
        QCOMPARE(editor<QComboBox>(tabs->subPages().at(1), "Source: ")->currentText(),
                 QStringLiteral("iso:/debian.iso"));
        // The new drive becomes the third tab. Moving tab 1 to the front then gives the order ISO
        // drive, empty drive, new drive.
        tabs->addButton()->click();
        DomainIsoSubPage* added = tabs->subPages().last();
        QCOMPARE(editor<QComboBox>(added, "Source: ")->currentText(), QStringLiteral("Default"));
        QCOMPARE(editor<QComboBox>(added, "Bus: ")->currentText(), QStringLiteral("ide"));
        QVERIFY(editor<QCheckBox>(added, "Connected: ")->isChecked());
        tabs->tabBar()->moveTab(1, 0);
        QVERIFY(page->validate());
        // Targets are given by position when the page is validated: xvda, xvdb and xvdc for the
        // three drives.
        const QList<Vsr::Disk> drives = entry->cdromDrives();
        QCOMPARE(drives.size(), 3);
        QCOMPARE(drives.at(0).source, QStringLiteral("iso:/debian.iso"));
        QCOMPARE(drives.at(0).target, QStringLiteral("xvda"));
        QCOMPARE(drives.at(2).source, QString());
        QCOMPARE(drives.at(2).device, QStringLiteral("cdrom"));
        QCOMPARE(drives.at(2).driverType, QStringLiteral("raw"));
        QCOMPARE(drives.at(2).target, QStringLiteral("xvdc"));
        // Moved to the front, it is xvda now, and still boots first.
        QCOMPARE(entry->bootOrder(), (QList<QString>{"xvda", "sda"}));

        // Removed, it boots no more; the drives after it move up.
        auto again = makePage<DomainIsoPage>(entry);
        // Closes the tab of the ISO drive, which holds xvda. The two other drives become xvda and
        // xvdb, but the boot entry belonged to the removed drive, so it is dropped rather than
        // passed on to the new xvda.
        Q_EMIT container<DomainIsoSubPage>(again.get())->tabCloseRequested(0);
        QVERIFY(again->validate());
        QCOMPARE(entry->cdromDrives().size(), 2);
        QCOMPARE(entry->cdromDrives().at(1).target, QStringLiteral("xvdb"));
        QCOMPARE(entry->bootOrder(), (QList<QString>{"sda"}));
    }

    // ISO images come and go while the page is open: "Default" stays first,
    // so keeping it still stores a drive without medium; the image a drive
    // holds is not taken away from it.
    void cdromSourceFollowsTheIsoList()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        DomainIsoSubPage empty(DomainIsoSubPage::defaultValue(), entry, domainProperties(), 0, false, false, nullptr);
        auto* source = editor<QComboBox>(&empty, "Source: ");
        empty.addIsoPath(QStringLiteral("iso:/zeta.iso"));
        empty.addIsoPath(QStringLiteral("Alpha:/first.iso"));
        empty.addIsoPath(QStringLiteral("iso:/beta.iso"));
        // The paths were added in another order, so the page sorts them. "Default" is kept out of
        // the sorting: by name alone, "Alpha:/first.iso" would come before it.
        QCOMPARE(comboItems(source), (QStringList{"Default", "Alpha:/first.iso", "iso:/beta.iso", "iso:/zeta.iso"}));
        QVERIFY(empty.validate());
        QCOMPARE(empty.value().source, QString());

        DomainIsoSubPage holding(disk(QString(), "iso:/beta.iso", "cdrom"), entry, domainProperties(), 0, false,
                                 false, nullptr);
        auto* held = editor<QComboBox>(&holding, "Source: ");
        // The image in use is removed from the list while another one comes and goes. The
        // selection must stay on the held image, and validate must still store it.
        holding.addIsoPath(QStringLiteral("iso:/alpha.iso"));
        holding.removeIsoPath(QStringLiteral("iso:/beta.iso"));
        holding.removeIsoPath(QStringLiteral("iso:/alpha.iso"));
        QCOMPARE(held->currentText(), QStringLiteral("iso:/beta.iso"));
        QVERIFY(holding.validate());
        QCOMPARE(holding.value().source, QStringLiteral("iso:/beta.iso"));
        // Index 0 is "Default", which stores an empty source. Taking the medium out this way
        // leaves the drive itself connected.
        held->setCurrentIndex(0);
        QVERIFY(holding.validate());
        QCOMPARE(holding.value().source, QString());
        QVERIFY(editor<QCheckBox>(&holding, "Connected: ")->isChecked());
    }

    void needDomainProperties()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        // A default constructed Ice handle is null, and dereferencing it throws
        // NullHandleException. These constructors are expected to fail this way at once, not later
        // when the page is used.
        Vsr::EntryPropertiesPtr none;
        QVERIFY_EXCEPTION_THROWN(NetworkPage(entry, none, 0, false, false, nullptr), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(UsbPage(entry, none, 0, false, false, nullptr), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(DomainIsoPage(entry, none, 0, false, false, nullptr),
                                 IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(DiskPage(entry, none, 0, false, false, nullptr), IceUtil::NullHandleException);
    }

    // A read-only page, or a defined domain, writes nothing whatever the
    // editors hold; lists cannot grow or shrink.
    void lockedPagesWriteNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("isDefined");

        // Each page gets two rows, so that the read-only flag and the defined state are each shown
        // to lock it without help from the other.
        for (const char* page : {"disks", "network", "boot", "usb", "cdrom"}) {
            QTest::addRow("%s read-only", page) << page << int(FieldFlag::ReadOnly) << false;
            QTest::addRow("%s defined", page) << page << 0 << true;
        }
    }

    void lockedPagesWriteNothing()
    {
        QFETCH(QString, page);
        QFETCH(int, flags);
        QFETCH(bool, isDefined);

        QObject owner;
        VsrClient::DomainEntry* entry = equippedDomain(&owner);
        // Cards numbered from 1, as a platform may store them: a locked page
        // neither renumbers nor renames them.
        Vsr::MachineNetcardMap fromOne;
        // Shifts the cards from 0, 1, 2 to 1, 2, 3 and renames them to match. With numbers from 0,
        // a page that renumbered by mistake would produce the same cards and go unnoticed.
        for (Vsr::MachineNetcard value : entry->netcards()) {
            value.index += 1;
            value.name = QStringLiteral("eth%1").arg(value.index);
            fromOne.insert(value.index, value);
        }
        QCOMPARE(entry->setNetcards(fromOne), 0);
        // Holds a disk, a card under its shifted name and a key that belongs to no device, so that
        // dropping or rewriting any of them would show.
        entry->setBootOrder({QStringLiteral("sda"), QStringLiteral("eth3"), QStringLiteral("hd")});
        // Taken before the page is built, so a write made by the constructor is caught as well as
        // one made by validate.
        const QString before = deviceState(entry);
        std::unique_ptr<Page> built;
        if (page == QLatin1String("disks"))
            built = makePage<DiskPage>(entry, flags, isDefined);
        else if (page == QLatin1String("network"))
            built = makePage<NetworkPage>(entry, flags, isDefined);
        else if (page == QLatin1String("boot"))
            built = makePage<BootPage>(entry, flags, isDefined);
        else if (page == QLatin1String("usb"))
            built = makePage<UsbPage>(entry, flags, isDefined);
        else
            built = makePage<DomainIsoPage>(entry, flags, isDefined);
        // Not every page has tabs. A corner widget may exist as long as it is hidden;
        // isVisibleTo() can tell this even though the page is not shown.
        if (auto* tabs = built->findChild<QTabWidget*>()) {
            QVERIFY(!tabs->tabsClosable());
            QVERIFY(!tabs->cornerWidget() || !tabs->cornerWidget()->isVisibleTo(tabs));
        }
        // Setters work on disabled widgets too, so the editors now differ from the entry whether
        // or not the page has disabled them. Only validate can then keep the values out.
        for (QSpinBox* box : built->findChildren<QSpinBox*>())
            box->setValue(box->value() + 1);
        for (QComboBox* combo : built->findChildren<QComboBox*>()) {
            // The source of a drive may change on a running domain.
            if (labelNamed(built.get(), "Source: ") && labelNamed(built.get(), "Source: ")->buddy() == combo)
                continue;
            // Changing the bus of a disk can open a modal question, and with no answer queued the
            // test would hang. Blocking the signals changes the selection without it.
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(combo->count() - 1);
        }
        for (QCheckBox* box : built->findChildren<QCheckBox*>())
            box->setChecked(!box->isChecked());
        if (auto* list = built->findChild<QListWidget*>()) {
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setCheckState(Qt::Checked);
        }
        // A locked page reports success although it writes nothing, so it does not stand in the
        // way when the pages are validated.
        QVERIFY(built->validate());
        QCOMPARE(deviceState(entry), before);
    }
};

// Creates the application object that widgets need before running the tests. The moc output is
// included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestDevicePages)
#include "tst_devicepages.moc"
