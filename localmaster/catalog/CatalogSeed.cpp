// The seed file:
//   "folders":   {"entity": ["Servers", "Servers/Web"...], "topology": [...]}
//                (a folder is named by its path; parents come first)
//   "entries":   [{"kind": "Domain" | "Switch" | "Wire" | "HybridNetcard" |
//                  "WifiAP" | "Diode" | "TopologyGate", "name", "uuid",
//                  "folder" (path), "description", "storage", "isTemplate",
//                  and per kind: Domain "memory" (MiB), "vcpus", "netcards"
//                  (count), "disks" (names), "usbRedirections" (count);
//                  Switch "ports"; WifiAP "ssid";
//                  TopologyGate "network"}]
//   "archives":  [{"file": "x.vsa", "topology": name, "entities": [uuids]}]
//                (written from the seeded entries when the file is missing)
//   "resources": [{"key": "logo.svg", "content": text}]
#include <localmaster/catalog/CatalogSeed.h>

#include <localmaster/catalog/CatalogArchive.h>
#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/catalog/CatalogStore.h>
#include <localmaster/core/Platform.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcCatalogSeed, "localmaster.catalog")

namespace LocalMaster
{

namespace
{

// Bounds of a seed entry's figures: more than any real machine or switch
// has; a figure outside them (a memory that does not fit an entry's KiB,
// two billion ports to lay out one by one) refuses the entry.
const int MaxMemoryMiB = std::numeric_limits<Ice::Int>::max() / 1024;
const int MaxPorts = 4096;
// The limit also keeps a card's index within the two hex digits it gets in the fallback address of
// makeEntry().
const int MaxNetcards = 64;

// A missing key or a value that is not a string gives an empty string, so callers cannot tell
// these cases apart.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// The entry that object describes; null, with the reason in *problem, when
// its kind is unknown or a figure is out of bounds.
Vsr::EntityEntryPtr makeEntry(Platform& platform, const QJsonObject& object, QString* problem)
{
    const QString kind = text(object, "kind");
    Vsr::EntityEntryPtr entry;
    if (kind == QLatin1String("Domain")) {
        // A missing or non-integer memory counts as 512 MiB, and a missing number of cards as
        // none.
        const int memory = object.value(QStringLiteral("memory")).toInt(512);
        const int netcards = object.value(QStringLiteral("netcards")).toInt();
        // The check has to come before the conversion to KiB. The largest accepted value, 2097151
        // MiB, becomes 2147482624 KiB and still fits an Ice::Int; one MiB more would overflow.
        if (memory < 1 || memory > MaxMemoryMiB || netcards < 0 || netcards > MaxNetcards) {
            *problem = QStringLiteral("its memory or its number of network cards is out of bounds");
            return Vsr::EntityEntryPtr();
        }
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        domain->domainType = QStringLiteral("kvm");
        // The seed gives MiB; an entry holds kiB.
        domain->memory = memory * 1024;
        domain->vcpuCount = object.value(QStringLiteral("vcpus")).toInt(1);
        domain->os.osType = QStringLiteral("hvm");
        domain->os.architecture = QStringLiteral("x86_64");
        domain->os.machine = QStringLiteral("pc");
        domain->acpi = true;
        domain->apic = true;
        domain->videoCard = QStringLiteral("qxl");
        domain->keyboardLayout = QStringLiteral("en-us");
        domain->usbControllerVersion = QString::fromStdString(Vsr::UsbVersion2);
        domain->usbRedirections = object.value(QStringLiteral("usbRedirections")).toInt(0);
        domain->bootOrder = QStringList{ QStringLiteral("hd"), QStringLiteral("cdrom") };
        for (int i = 0; i < netcards; ++i) {
            Vsr::MachineNetcard netcard;
            netcard.index = i;
            netcard.type = QStringLiteral("bridge");
            netcard.name = QStringLiteral("eth%1").arg(i);
            netcard.model = QStringLiteral("virtio");
            // Without an allocator the address is made from the UUID and the card's index. A hash
            // with remainder 10 and card 1 give 52:54:00:00:0a:01. Cards of one machine always
            // differ, but two machines whose hashes leave the same remainder would share
            // addresses.
            netcard.macAddress = platform.macs() ? platform.macs()->allocate()
                                                 : QStringLiteral("52:54:00:00:%1:%2")
                                                       .arg(qHash(text(object, "uuid")) % 256, 2, 16, QLatin1Char('0'))
                                                       .arg(i, 2, 16, QLatin1Char('0'));
            domain->netcards.insert(i, netcard);
        }
        for (const QJsonValue& name : object.value(QStringLiteral("disks")).toArray()) {
            Vsr::Disk disk;
            disk.type = QStringLiteral("file");
            disk.device = QStringLiteral("disk");
            disk.source = name.toString();
            // The letter follows from the number of disks added so far: the first becomes sda, the
            // second sdb.
            disk.target = QStringLiteral("sd%1").arg(QChar('a' + domain->disks.size()));
            disk.bus = QStringLiteral("sata");
            disk.driverName = QStringLiteral("qemu");
            disk.driverType = QStringLiteral("qcow2");
            // A stored disk gives its sizes in bytes: 10 GiB as the guest sees it.
            disk.virtualSize = Ice::Long(10) << 30;
            domain->disks.append(disk);
        }
        entry = domain;
    } else if (kind == QLatin1String("Switch")) {
        // A switch that does not state its ports gets 8. The bounds are checked before the loop
        // below creates an item for each port.
        const int ports = object.value(QStringLiteral("ports")).toInt(8);
        if (ports < 1 || ports > MaxPorts) {
            *problem = QStringLiteral("its number of ports is out of bounds");
            return Vsr::EntityEntryPtr();
        }
        Vsr::SwitchEntryPtr switchEntry = new Vsr::SwitchEntry;
        switchEntry->switchType = QStringLiteral("kernelBridge");
        switchEntry->portCount = ports;
        switchEntry->mirrorPort = -1;
        // As a new switch: every port untagged in the default VLAN 0.
        Vsr::Vlan defaultVlan;
        for (int port = 0; port < switchEntry->portCount; ++port) {
            defaultVlan.ports.insert(port, Vsr::UNTAGGED);
        }
        switchEntry->vlans.insert(0, defaultVlan);
        entry = switchEntry;
    } else if (kind == QLatin1String("Wire")) {
        entry = new Vsr::WireEntry;
    } else if (kind == QLatin1String("HybridNetcard")) {
        entry = new Vsr::HybridNetcardEntry;
    } else if (kind == QLatin1String("WifiAP")) {
        Vsr::WifiAPEntryPtr ap = new Vsr::WifiAPEntry;
        ap->ssid = text(object, "ssid");
        ap->channel = 6;
        entry = ap;
    } else if (kind == QLatin1String("Diode")) {
        entry = new Vsr::DiodeEntry;
    } else if (kind == QLatin1String("TopologyGate")) {
        Vsr::TopologyGateEntryPtr gate = new Vsr::TopologyGateEntry;
        gate->network = text(object, "network");
        entry = gate;
    } else {
        *problem = QStringLiteral("its kind is unknown");
        return Vsr::EntityEntryPtr();
    }
    // These fields are common to all kinds. The parent folder is not set here, because finding it
    // takes the store; load() does that.
    entry->name = text(object, "name");
    entry->description = text(object, "description");
    entry->uuid = text(object, "uuid");
    // The default applies when the key is absent; a storage that is given is taken as written.
    entry->path = object.contains(QStringLiteral("storage")) ? text(object, "storage") : QStringLiteral("local");
    entry->isTemplate = object.value(QStringLiteral("isTemplate")).toBool();
    return entry;
}

// Builds a topology from entities already in the store and writes it as an archive. A file that
// exists is left alone, so an archive that was replaced since the first start survives the next
// one. An unsafe file name is skipped without a message.
void writeArchive(Platform& platform, const QJsonObject& object, CatalogStore* entities)
{
    const std::optional<QString> file =
        CatalogFiles::fileIn(platform.dataDirectory(QStringLiteral("archives")), text(object, "file"));
    if (!file || QFileInfo::exists(*file)) {
        return;
    }
    const QString path = *file;
    CatalogArchive archive;
    Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
    topology->name = text(object, "topology");
    topology->uuid = text(object, "uuid");
    topology->path = QStringLiteral("local");
    int key = 1;
    for (const QJsonValue& uuid : object.value(QStringLiteral("entities")).toArray()) {
        const Vsr::EntryPtr found = entities->entryByUuid(uuid.toString());
        // A UUID that is not in the store is skipped and uses up no key: of three UUIDs with the
        // second unknown, the others get keys 1 and 2.
        if (const Vsr::EntityEntryPtr entry = Vsr::EntityEntryPtr::dynamicCast(found)) {
            archive.entities.append(entry);
            topology->entities[key++] = entry;
        }
    }
    archive.topologies.append(topology);
    // The descriptor is made last because it is derived from the collected entities and
    // topologies.
    archive.descriptor = CatalogArchive::describe(QFileInfo(path).completeBaseName(), archive.entities,
                                                  archive.topologies);
    if (!archive.write(path)) {
        qCWarning(lcCatalogSeed).noquote() << QStringLiteral("Archive %1 could not be written").arg(path);
    }
}

} // namespace

// The order of the sections matters: entries look up their folder by path, so folders come first,
// and archives look up entries by UUID, so they follow the entries. A missing section reads as an
// empty array and is passed over. Folders and entries are inserted with a null owner.
void CatalogSeed::load(Platform& platform, const QJsonObject& seed, CatalogStore* entities, CatalogStore* topologies)
{
    const QJsonObject folders = seed.value(QStringLiteral("folders")).toObject();
    for (CatalogStore* store : { entities, topologies }) {
        const char* key = store == entities ? "entity" : "topology";
        for (const QJsonValue& value : folders.value(QLatin1String(key)).toArray()) {
            const QString path = value.toString();
            const int slash = path.lastIndexOf(QLatin1Char('/'));
            Vsr::FolderPtr folder = new Vsr::Folder;
            folder->name = path.mid(slash + 1);
            // For "Servers/Web" the slash is at 7, so the name is "Web" and the parent is the
            // folder found for "Servers". "Servers" has no slash: lastIndexOf() gives -1, the name
            // is the whole path and the parent is 0, the top level. A parent has to be inserted
            // before its children for this lookup to find it.
            folder->parentId = slash < 0 ? 0 : store->folderByPath(path.left(slash));
            store->insertFolder(folder, Korrin::UserPtr());
        }
    }

    for (const QJsonValue& value : seed.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject object = value.toObject();
        QString problem;
        // One bad entry costs no more than itself: the reason is logged and the loop goes on with
        // the next.
        const Vsr::EntityEntryPtr entry = makeEntry(platform, object, &problem);
        if (!entry) {
            qCWarning(lcCatalogSeed).noquote()
                << QStringLiteral("Seed entry %1 skipped: %2").arg(text(object, "name"), problem);
            continue;
        }
        entry->parentId = entities->folderByPath(text(object, "folder"));
        entities->insertEntry(entry, Korrin::UserPtr());
    }

    for (const QJsonValue& value : seed.value(QStringLiteral("archives")).toArray()) {
        writeArchive(platform, value.toObject(), entities);
    }

    // Resources are written as files directly, without passing through a store.
    const QString resources = platform.dataDirectory(QStringLiteral("resources"));
    for (const QJsonValue& value : seed.value(QStringLiteral("resources")).toArray()) {
        const QJsonObject object = value.toObject();
        const std::optional<QString> path = CatalogFiles::fileIn(resources, text(object, "key"));
        if (!path) {
            continue;
        }
        QFile file(*path);
        // An existing file is kept, so content changed since the first start is not overwritten by
        // the seed.
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            file.write(text(object, "content").toUtf8());
        }
    }
}

} // namespace LocalMaster
