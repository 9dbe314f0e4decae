// The catalog entry of a domain (a virtual machine or a container): typed
// access to its hypervisor type, OS block, memory and processors, firmware
// and CPU flags, disks and CD-ROM drives, clock, devices, snapshots, linked
// domains and boot settings. Setters change only the local Slice object and
// answer 0 set, 1 refused, 2 unchanged.
#ifndef VSRCLIENT_DOMAINENTRY_H
#define VSRCLIENT_DOMAINENTRY_H

#include <libvsrclient/MachineEntry.h>

#include <QList>
#include <QString>

namespace VsrClient
{

class DomainEntryPrivate : public MachineEntryPrivate
{
public:
    DomainEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it.
    DomainEntryPrivate(const DomainEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                       const Vsr::EntityEntryPropertiesPtr& properties);
    ~DomainEntryPrivate() override;
};

class DomainEntry : public MachineEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit DomainEntry(Vsr::EntityEntryPtr domainEntry, QObject* parent = nullptr);
    ~DomainEntry() override;

    // The Slice object as a domain; null without data or for another kind.
    // Callers may edit it directly.
    Vsr::DomainEntryPtr domainEntryPtr() const;

    QString domainType() const;
    int setDomainType(const QString& domainType);

    // The whole OS block; the OS type has no setter.
    Vsr::MachineOptionRecord architecture() const;
    int setArch(const QString& arch);
    int setMachine(const QString& machine);
    // Kernel and initrd are file names: a value with "/" is refused.
    int setKernel(const QString& kernel);
    int setInitrd(const QString& initrd);
    int setCommandLine(const QString& commandLine);

    // KiB.
    int memory() const;
    int setMemory(int memory);
    int vcpuCount() const;
    int setVcpuCount(int vcpuCount);

    bool isUefiBoot() const;
    int setUefiBoot(bool uefi);
    bool isPaeEnabled() const;
    int setPaeEnabled(bool pae);
    bool isAcpiEnabled() const;
    int setAcpiEnabled(bool acpi);
    bool isApicEnabled() const;
    int setApicEnabled(bool apic);
    // Exposing the virtualization instructions needs the node's CPU to be
    // mimicked.
    bool isVirtualizationExposed() const;
    int setVirtualizationExposed(bool exposed);
    bool isNodeCpuMimicked() const;
    int setNodeCpuMimicked(bool mimicked);
    bool isImmutable() const;
    int setImmutable(bool immutable);

    // Every disk needs a source image.
    QList<Vsr::Disk> disks() const;
    int setDisks(const QList<Vsr::Disk>& disks);
    // The drives are stored with the targets "xvda", "xvdb", ... in list
    // order.
    QList<Vsr::Disk> cdromDrives() const;
    int setCdromDrives(const QList<Vsr::Disk>& cdroms);

    bool isSharedFolderEnabled() const;
    int setSharedFolderEnabled(bool enabled);
    Vsr::ClockSetting clock() const;
    int setClock(const Vsr::ClockSetting& clock);
    QString keyboardLayout() const;
    int setKeyboardLayout(const QString& layout);
    QString videoCard() const;
    int setVideoCard(const QString& videoCard);

    QList<Vsr::Snapshot> snapshots() const;
    QString currentSnapshot() const;
    // The same as currentSnapshot(), under the name the live domain uses.
    QString currentSnapshotName() const { return currentSnapshot(); }

    QString nodeKey() const;
    int setNodeKey(const QString& nodeKey);
    QString baseDomainUuid() const;
    QList<QString> linkedDomainUuids() const;

    int usbRedirectionCount() const;
    int setUsbRedirectionCount(int count);
    QString usbControllerVersion() const;
    int setUsbControllerVersion(const QString& version);
    bool hasActionManagerSerialPort() const;
    int setActionManagerSerialPort(bool enabled);
    // Only containers ("lxc") have more than one console; at least one.
    int consoleCount() const;
    int setConsoleCount(int count);
    bool isBootMenuEnabled() const;
    int setBootMenuEnabled(bool enabled);
    QList<QString> bootOrder() const;
    int setBootOrder(const QList<QString>& bootOrder);
    // After a list of devices of one kind was stored: formerKeys are the
    // keys the kind had before, and each device of the new list went from
    // keysBefore[i] (empty for a new device) to keysAfter[i]. The boot order
    // follows every renamed device, forgets the former keys that no device
    // kept, and keeps every other key.
    int followRenamedBootDevices(const QList<QString>& formerKeys, const QList<QString>& keysBefore,
                                 const QList<QString>& keysAfter);
    // The device name the platform gives the drive at position in its list:
    // prefix and a, b, ... z, aa, ab, ...
    static QString driveName(const QString& prefix, int position);
    // The targets of drives, in list order: their keys in the boot order.
    static QList<QString> targetsOf(const QList<Vsr::Disk>& drives);

    void setDefaultValues() override;
    DomainEntry* clone(QObject* parent = nullptr) const override;

protected:
    DomainEntry(DomainEntryPrivate* d, QObject* parent);

private:
    // The Slice object as a domain; throws IceUtil::NullHandleException
    // without data or for another kind.
    Vsr::DomainEntryPtr domain() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_DOMAINENTRY_H
