/*
 * Builds the form for how a domain starts, with fields chosen by domain type. For kvm and qemu it
 * turns a checkable, movable list into the stored boot order. The list is filled once from the
 * domain's devices and its stored order; checks and moves then touch only the list widget, until a
 * step registered with onValidated reads the rows back into the domain. The item handler and the
 * move code share one flag that tells whether the user changed the list, and that step writes
 * nothing while it is unset.
 */
#include "BootPage.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "SpoilerWidget.h"

#include <libvsrclient/DomainEntry.h>

#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace Cpn
{

namespace
{

// Pairs what the boot order stores with what the list shows. The key is the target of a disk or
// drive and the name of a network card, so keys of all three kinds share one namespace.
struct BootDevice
{
    QString key;
    QString text;
};

// Disks, then CD-ROM drives, then network cards by index: the order in
// which devices are listed and looked up.
QList<BootDevice> bootDevices(VsrClient::DomainEntry* domain)
{
    QList<BootDevice> devices;
    // Each kind counts from 0 on its own: two disks, a drive and a card become Disk 0, Disk 1,
    // CD-ROM 0 and Netcard 0.
    int disks = 0;
    int drives = 0;
    int cards = 0;
    QList<Vsr::Disk> storage = domain->disks();
    storage << domain->cdromDrives();
    for (const Vsr::Disk& disk : qAsConst(storage)) {
        QString text;
        // The device field decides the label and the counter, not the list the disk came from.
        if (disk.device == QLatin1String("cdrom")) {
            text = disk.source.isEmpty() ? BootPage::tr("CD-ROM %1").arg(drives)
                                         : BootPage::tr("CD-ROM %1 (%2)").arg(drives).arg(disk.source);
            ++drives;
        } else {
            text = BootPage::tr("Disk %1").arg(disks);
            ++disks;
        }
        devices.append({disk.target, text});
    }
    const Vsr::MachineNetcardMap netcards = domain->netcards();
    for (const Vsr::MachineNetcard& card : netcards)
        devices.append({card.name, BootPage::tr("Netcard %1").arg(cards++)});
    return devices;
}

} // namespace

BootPage::BootPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                   bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    // An item that is no domain leaves the page without fields.
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    const QString type = domain->domainType();
    if (type == QLatin1String("kvm") || type == QLatin1String("qemu")) {
        buildBootForm(domain);
    } else if (type == QLatin1String("lxc")) {
        const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
        addSliderField(tr("Console count"), 1, domainProperties->maxConsoles, 1, member(domain, &Domain::consoleCount),
                       member(domain, &Domain::setConsoleCount));
    } else {
        formLayout()->addRow(new QLabel(tr("No boot options"), this));
    }
}

BootPage::~BootPage() = default;

// Rows are added in the order they appear. The list and the arrow buttons must exist before
// fillBootList and the connections below use them.
void BootPage::buildBootForm(VsrClient::DomainEntry* domain)
{
    using Domain = VsrClient::DomainEntry;
    const bool locked = isLocked(0);

    m_bootList = new QListWidget(this);
    // A defined domain gets a disabled list, while a lock leaves the list readable but takes the
    // check boxes away in fillBootList.
    m_bootList->setEnabled(!isDefined());

    auto* firmwareRow = new QHBoxLayout;
    auto* firmware = new QButtonGroup(this);
    firmware->setExclusive(true);
    auto* uefi = new QRadioButton(tr("UEFI"), this);
    auto* legacy = new QRadioButton(tr("Legacy"), this);
    // The ids matter: the validation step below reads checkedId() and takes 0 for UEFI.
    firmware->addButton(uefi, 0);
    firmware->addButton(legacy, 1);
    for (QRadioButton* button : {uefi, legacy}) {
        button->setEnabled(!locked);
        firmwareRow->addWidget(button);
    }
    (domain->isUefiBoot() ? uefi : legacy)->setChecked(true);
    formLayout()->addRow(firmwareRow);
    if (!locked) {
        // The choice is read at validation, not at the click, so switching back and forth before
        // that leaves the domain untouched.
        onValidated([this, domain, firmware] { handleResult(domain->setUefiBoot(firmware->checkedId() == 0), nullptr); });
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    formLayout()->addRow(line);

    addCheckBoxField(tr("Show boot menu"), member(domain, &Domain::isBootMenuEnabled),
                     member(domain, &Domain::setBootMenuEnabled));

    auto* orderRow = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    m_upButton = new QToolButton(this);
    m_upButton->setIcon(iconFromResource(ICON_ARROW_UP_14));
    m_downButton = new QToolButton(this);
    m_downButton->setIcon(iconFromResource(ICON_ARROW_DOWN_14));
    m_upButton->setEnabled(!locked);
    m_downButton->setEnabled(!locked);
    buttons->addWidget(m_upButton);
    buttons->addWidget(m_downButton);
    buttons->addStretch();
    fillBootList(domain);
    orderRow->addWidget(m_bootList);
    orderRow->addLayout(buttons);
    formLayout()->addRow(orderRow);

    auto* advanced = new SpoilerWidget(this);
    formLayout()->addRow(advanced);
    addTextField(
        tr("Kernel: "), [domain] { return domain->architecture().kernel; }, member(domain, &Domain::setKernel), 0,
        advanced->contentLayout());
    addTextField(
        tr("Initrd: "), [domain] { return domain->architecture().initrd; }, member(domain, &Domain::setInitrd), 0,
        advanced->contentLayout());
    addTextField(
        tr("Command line: "), [domain] { return domain->architecture().commandLine; },
        member(domain, &Domain::setCommandLine), 0, advanced->contentLayout());

    connect(m_bootList, &QListWidget::currentRowChanged, this, &BootPage::_currentRowChangedSlot);
    connect(m_upButton, &QToolButton::clicked, this, &BootPage::_upButtonClickedSlot);
    connect(m_downButton, &QToolButton::clicked, this, &BootPage::_downButtonClickedSlot);
    // Covers checking and unchecking. Moves do not emit itemChanged, so moveCurrentItem sets the
    // flag itself.
    connect(m_bootList, &QListWidget::itemChanged, this, [this] { m_orderChanged = true; });
    // The order is written only where the list could be changed, and only
    // once the user changed it: a stored order the list cannot tell apart
    // from another (keys given twice) stays as it is.
    if (!locked && !isDefined()) {
        onValidated([this, domain] {
            // QMap sorts by key, so values() gives the devices from top to bottom and drops the
            // gaps: checked rows 1 and 3 become a list of two.
            if (m_orderChanged)
                handleResult(domain->setBootOrder(bootOrderMap().values()), nullptr);
        });
    }
}

// Puts the devices of the stored order first, checked and in that order, then the rest unchecked.
// With devices a, b, c and the order b, a, the list reads b, a, c, with c unchecked.
void BootPage::fillBootList(VsrClient::DomainEntry* domain)
{
    const QList<QString> order = domain->bootOrder();
    const bool locked = isLocked(0);
    QList<BootDevice> devices = bootDevices(domain);
    // Keys of no listed device (device classes such as "hd", or a device
    // this page does not show) are listed too, so that they keep their place
    // unless the user takes them out.
    QSet<QString> listed;
    for (const BootDevice& device : qAsConst(devices))
        listed << device.key;
    for (const QString& key : order) {
        if (!listed.contains(key)) {
            devices.append({key, tr("Other device (%1)").arg(key)});
            // Marking the key keeps one that the order names twice from getting two rows.
            listed << key;
        }
    }
    // Keyed by position in the stored order, so the sequence in which the devices are visited does
    // not matter.
    QMap<int, QListWidgetItem*> booting;
    QList<QListWidgetItem*> others;
    for (const BootDevice& device : qAsConst(devices)) {
        auto* item = new QListWidgetItem(device.text);
        // A device without a key cannot be named in the boot order.
        if (locked || device.key.isEmpty())
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        else
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // bootOrderMap reads the key back from this role; the visible text is only a label.
        item->setData(Qt::UserRole, device.key);
        const int position = order.indexOf(device.key);
        // indexOf finds the first match, so a second device with the same key meets a taken
        // position and goes unchecked among the others.
        if (position >= 0 && !booting.contains(position)) {
            item->setCheckState(Qt::Checked);
            booting.insert(position, item);
        } else {
            item->setCheckState(Qt::Unchecked);
            others << item;
        }
    }
    for (QListWidgetItem* item : qAsConst(booting))
        m_bootList->addItem(item);
    for (QListWidgetItem* item : qAsConst(others))
        m_bootList->addItem(item);
}

QMap<int, QString> BootPage::bootOrderMap() const
{
    QMap<int, QString> order;
    QSet<QString> seen;
    for (int row = 0; row < m_bootList->count(); ++row) {
        QListWidgetItem* item = m_bootList->item(row);
        const QString key = item->data(Qt::UserRole).toString();
        // Of two devices with one key, the first listed stands for both.
        if (key.isEmpty() || seen.contains(key))
            continue;
        // Marked before the check state is looked at: when the first of two equal keys is
        // unchecked, a checked second one adds nothing.
        seen << key;
        if (item->checkState() == Qt::Checked)
            order.insert(row + 1, key);
    }
    return order;
}

void BootPage::_currentRowChangedSlot(int row)
{
    if (isLocked(0))
        return;
    // With no current row, row is -1 and the up button stays enabled; moveCurrentItem ignores such
    // a click.
    m_upButton->setEnabled(row != 0);
    m_downButton->setEnabled(row + 1 != m_bootList->count());
}

void BootPage::_upButtonClickedSlot()
{
    moveCurrentItem(-1);
}

void BootPage::_downButtonClickedSlot()
{
    moveCurrentItem(1);
}

void BootPage::moveCurrentItem(int step)
{
    const int row = m_bootList->currentRow();
    if (row < 0)
        return;
    // Clamping makes a step past either end a no-op: in a list of three, row 2 plus 1 gives 3,
    // bounded to 2, and the order does not count as changed.
    const int target = qBound(0, row + step, m_bootList->count() - 1);
    if (target == row)
        return;
    // takeItem hands the item over to the caller, and insertItem gives it back to the list.
    QListWidgetItem* item = m_bootList->takeItem(row);
    m_bootList->insertItem(target, item);
    // Taking the item out moved the selection elsewhere. Selecting it again lets repeated clicks
    // carry the same device on, and updates the arrow buttons.
    m_bootList->setCurrentRow(target);
    m_orderChanged = true;
}

} // namespace Cpn
