/*
 * Reads and writes the fields of a domain's Slice object. Each accessor fetches the object through
 * domain(), which throws when the entry holds no domain, so no field is touched on a wrong kind.
 * Most setters pass the field and the new value straight to store, while those with a rule of
 * their own check it before they write. Disk and drive targets double as keys in the boot order,
 * so a caller that stores a new device list must also call followRenamedBootDevices to keep the
 * two in step.
 */
#include <libvsrclient/DomainEntry.h>

#include <common/entryproperties.h>

#include <IceUtil/Exception.h>

#include <QHash>

namespace VsrClient
{

namespace
{

// Kernels and initrds are named by plain file name only.
bool isPlainFileName(const QString& value)
{
    return !value.contains(QLatin1Char('/'));
}

} // namespace

DomainEntryPrivate::DomainEntryPrivate() = default;

DomainEntryPrivate::DomainEntryPrivate(const DomainEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                                       const Vsr::EntityEntryPropertiesPtr& properties)
    : MachineEntryPrivate(other, data, properties)
{
}

DomainEntryPrivate::~DomainEntryPrivate() = default;

DomainEntry::DomainEntry(Vsr::EntityEntryPtr domainEntry, QObject* parent)
    : MachineEntry(*new DomainEntryPrivate, domainEntry, parent)
{
}

DomainEntry::DomainEntry(DomainEntryPrivate* d, QObject* parent) : MachineEntry(*d, parent)
{
}

DomainEntry::~DomainEntry() = default;

Vsr::DomainEntryPtr DomainEntry::domainEntryPtr() const
{
    return Vsr::DomainEntryPtr::dynamicCast(d_item->data);
}

// The cast is repeated on each call because setData can replace the object at any time. The handle
// returned keeps the object alive while a setter works on it.
Vsr::DomainEntryPtr DomainEntry::domain() const
{
    Vsr::DomainEntryPtr data = domainEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return data;
}

QString DomainEntry::domainType() const
{
    return domain()->domainType;
}

int DomainEntry::setDomainType(const QString& domainType)
{
    return store(domain()->domainType, domainType);
}

// Returns the block by value, so editing the result does not change the entry.
Vsr::MachineOptionRecord DomainEntry::architecture() const
{
    return domain()->os;
}

int DomainEntry::setArch(const QString& arch)
{
    return store(domain()->os.architecture, arch);
}

int DomainEntry::setMachine(const QString& machine)
{
    return store(domain()->os.machine, machine);
}

int DomainEntry::setKernel(const QString& kernel)
{
    // The reference stays valid after the temporary handle is gone, because the entry itself still
    // holds the object. A missing domain throws here, before the file name is looked at.
    QString& field = domain()->os.kernel;
    // The slash check comes first, so a path is refused even if it equals the stored value. An
    // empty name contains no slash and passes.
    return isPlainFileName(kernel) ? store(field, kernel) : 1;
}

int DomainEntry::setInitrd(const QString& initrd)
{
    QString& field = domain()->os.initrd;
    return isPlainFileName(initrd) ? store(field, initrd) : 1;
}

int DomainEntry::setCommandLine(const QString& commandLine)
{
    return store(domain()->os.commandLine, commandLine);
}

int DomainEntry::memory() const
{
    return domain()->memory;
}

int DomainEntry::setMemory(int memory)
{
    return store(domain()->memory, memory);
}

int DomainEntry::vcpuCount() const
{
    return domain()->vcpuCount;
}

int DomainEntry::setVcpuCount(int vcpuCount)
{
    return store(domain()->vcpuCount, vcpuCount);
}

bool DomainEntry::isUefiBoot() const
{
    return domain()->uefi;
}

int DomainEntry::setUefiBoot(bool uefi)
{
    return store(domain()->uefi, uefi);
}

bool DomainEntry::isPaeEnabled() const
{
    return domain()->pae;
}

int DomainEntry::setPaeEnabled(bool pae)
{
    return store(domain()->pae, pae);
}

bool DomainEntry::isAcpiEnabled() const
{
    return domain()->acpi;
}

int DomainEntry::setAcpiEnabled(bool acpi)
{
    return store(domain()->acpi, acpi);
}

bool DomainEntry::isApicEnabled() const
{
    return domain()->apic;
}

int DomainEntry::setApicEnabled(bool apic)
{
    return store(domain()->apic, apic);
}

bool DomainEntry::isVirtualizationExposed() const
{
    return domain()->exposeVirtualization;
}

int DomainEntry::setVirtualizationExposed(bool exposed)
{
    const Vsr::DomainEntryPtr data = domain();
    // Only switching on depends on the mimicked CPU; switching off is never refused here.
    if (exposed && !data->mimicNodeCpu)
        return 1;
    return store(data->exposeVirtualization, exposed);
}

bool DomainEntry::isNodeCpuMimicked() const
{
    return domain()->mimicNodeCpu;
}

int DomainEntry::setNodeCpuMimicked(bool mimicked)
{
    return store(domain()->mimicNodeCpu, mimicked);
}

bool DomainEntry::isImmutable() const
{
    return domain()->immutable;
}

int DomainEntry::setImmutable(bool immutable)
{
    return store(domain()->immutable, immutable);
}

QList<Vsr::Disk> DomainEntry::disks() const
{
    return domain()->disks;
}

int DomainEntry::setDisks(const QList<Vsr::Disk>& disks)
{
    const Vsr::DomainEntryPtr data = domain();
    if (data->disks == disks)
        return 2;
    // All disks are checked before anything is written, so one disk without a source leaves the
    // whole stored list as it was. An empty list passes and removes all disks.
    for (const Vsr::Disk& disk : disks) {
        if (disk.source.isEmpty())
            return 1;
    }
    data->disks = disks;
    return 0;
}

QList<Vsr::Disk> DomainEntry::cdromDrives() const
{
    return domain()->cdroms;
}

int DomainEntry::setCdromDrives(const QList<Vsr::Disk>& cdroms)
{
    const Vsr::DomainEntryPtr data = domain();
    // The list is compared as passed in, before the targets are rewritten.
    if (data->cdroms == cdroms)
        return 2;
    // Targets follow the position, so whatever the caller put there is overwritten. If the second
    // of xvda, xvdb and xvdc is removed, the former xvdc is stored as xvdb. The boot order is not
    // adjusted here.
    QList<Vsr::Disk> renamed = cdroms;
    for (int i = 0; i < renamed.size(); ++i)
        renamed[i].target = driveName(QStringLiteral("xvd"), i);
    data->cdroms = renamed;
    return 0;
}

bool DomainEntry::isSharedFolderEnabled() const
{
    return domain()->sharedFolder;
}

int DomainEntry::setSharedFolderEnabled(bool enabled)
{
    return store(domain()->sharedFolder, enabled);
}

Vsr::ClockSetting DomainEntry::clock() const
{
    return domain()->clock;
}

int DomainEntry::setClock(const Vsr::ClockSetting& clock)
{
    return store(domain()->clock, clock);
}

QString DomainEntry::keyboardLayout() const
{
    return domain()->keyboardLayout;
}

int DomainEntry::setKeyboardLayout(const QString& layout)
{
    return store(domain()->keyboardLayout, layout);
}

QString DomainEntry::videoCard() const
{
    return domain()->videoCard;
}

int DomainEntry::setVideoCard(const QString& videoCard)
{
    return store(domain()->videoCard, videoCard);
}

QList<Vsr::Snapshot> DomainEntry::snapshots() const
{
    return domain()->snapshots;
}

QString DomainEntry::currentSnapshot() const
{
    return domain()->currentSnapshot;
}

QString DomainEntry::nodeKey() const
{
    return domain()->nodeKey;
}

int DomainEntry::setNodeKey(const QString& nodeKey)
{
    return store(domain()->nodeKey, nodeKey);
}

QString DomainEntry::baseDomainUuid() const
{
    return domain()->linkedBaseUuid;
}

QList<QString> DomainEntry::linkedDomainUuids() const
{
    return domain()->linkedDomains;
}

int DomainEntry::usbRedirectionCount() const
{
    return domain()->usbRedirections;
}

int DomainEntry::setUsbRedirectionCount(int count)
{
    return store(domain()->usbRedirections, count);
}

QString DomainEntry::usbControllerVersion() const
{
    return domain()->usbControllerVersion;
}

int DomainEntry::setUsbControllerVersion(const QString& version)
{
    return store(domain()->usbControllerVersion, version);
}

bool DomainEntry::hasActionManagerSerialPort() const
{
    return domain()->actionManagerSerialPort;
}

int DomainEntry::setActionManagerSerialPort(bool enabled)
{
    return store(domain()->actionManagerSerialPort, enabled);
}

int DomainEntry::consoleCount() const
{
    return domain()->consoleCount;
}

int DomainEntry::setConsoleCount(int count)
{
    const Vsr::DomainEntryPtr data = domain();
    // Only containers have several consoles; for other domains the count
    // stays as it is.
    if (data->domainType != QLatin1String("lxc") || data->consoleCount == count)
        return 2;
    if (count < 1)
        return 1;
    data->consoleCount = count;
    return 0;
}

bool DomainEntry::isBootMenuEnabled() const
{
    return domain()->showBootMenu;
}

int DomainEntry::setBootMenuEnabled(bool enabled)
{
    return store(domain()->showBootMenu, enabled);
}

QList<QString> DomainEntry::bootOrder() const
{
    return domain()->bootOrder;
}

int DomainEntry::setBootOrder(const QList<QString>& bootOrder)
{
    return store(domain()->bootOrder, QStringList(bootOrder));
}

// Builds the new order in one pass, looking up former keys only, so two devices that swap names
// are not mixed up. Example: the order is xvdb, net, xvda, the former keys are xvda and xvdb, and
// the first drive was removed, so xvdb became xvda. The first key turns into xvda, net is kept as
// a foreign key, and the old xvda is dropped, which leaves xvda, net.
int DomainEntry::followRenamedBootDevices(const QList<QString>& formerKeys, const QList<QString>& keysBefore,
                                          const QList<QString>& keysAfter)
{
    QHash<QString, QString> renamed;
    // Pairs beyond the end of the shorter list are ignored.
    for (int i = 0; i < keysBefore.size() && i < keysAfter.size(); ++i) {
        // A new device has no former key, so it gets no mapping and is not added to the boot
        // order.
        if (!keysBefore.at(i).isEmpty())
            renamed.insert(keysBefore.at(i), keysAfter.at(i));
    }
    QList<QString> order;
    for (const QString& key : domain()->bootOrder) {
        // The rename is tested before the former keys, because a renamed device's old key is
        // normally among them and would otherwise be dropped.
        if (renamed.contains(key))
            order << renamed.value(key);
        else if (!formerKeys.contains(key))
            order << key;
    }
    return setBootOrder(order);
}

QString DomainEntry::driveName(const QString& prefix, int position)
{
    QString letters;
    // Counts in base 26 without a zero digit, last letter first, which is why 1 is subtracted
    // after each division. Position 25 gives z. Position 26 gives a, continues with 26 / 26 - 1 =
    // 0 for another a, and ends as aa; position 702 is the first with three letters, aaa. A
    // negative position yields the prefix alone.
    for (int n = position; n >= 0; n = n / 26 - 1)
        letters.prepend(QChar(QLatin1Char('a').unicode() + n % 26));
    return prefix + letters;
}

// Keeps one target per drive, empty ones included, so that index i still names drive i when the
// result is passed to followRenamedBootDevices.
QList<QString> DomainEntry::targetsOf(const QList<Vsr::Disk>& drives)
{
    QList<QString> targets;
    for (const Vsr::Disk& drive : drives)
        targets << drive.target;
    return targets;
}

void DomainEntry::setDefaultValues()
{
    // The base defaults come first so that the domain's own values below override them.
    MachineEntry::setDefaultValues();
    const Vsr::DomainEntryPtr data = domain();
    data->name = tr("Default domain");
    data->domainType = QStringLiteral("kvm");
    // Written directly, since the OS type has no setter.
    data->os.osType = QStringLiteral("hvm");
    data->pae = true;
    data->acpi = true;
    data->apic = true;
    data->videoCard = QStringLiteral("qxl");
    // In KiB, so 1048576 / 1024 / 1024 = 1 GiB.
    data->memory = 1048576;
    data->vcpuCount = 1;
}

DomainEntry* DomainEntry::clone(QObject* parent) const
{
    // The cast holds because both constructors pass a DomainEntryPrivate to the base.
    const DomainEntryPrivate* d = static_cast<const DomainEntryPrivate*>(d_item);
    // Properties that are missing or of another kind become null in the copy, whereas missing data
    // makes checkedData() throw on the next line.
    const auto properties = sliceCopy<Vsr::DomainEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::DomainEntryPtr>(checkedData());
    return new DomainEntry(new DomainEntryPrivate(*d, data, properties), parent);
}

} // namespace VsrClient
