/*
 * Brings up the platform master on top of the framework's master and answers the proxies of its
 * services. _init reads the settings, creates the Platform, re-registers the master behind the
 * call interceptor and installs the components in a fixed order. The installs fill the shared
 * ServiceProxies, from which the getters then answer, so those getters need _init to have run. The
 * overridden registration hooks add the platform's target types and rights to those of the
 * framework.
 */
#include <localmaster/daemon/LocalMasterI.h>

#include <localmaster/catalog/CatalogComponent.h>
#include <localmaster/control/ControlComponent.h>
#include <localmaster/core/Platform.h>
#include <localmaster/entity/EntityComponent.h>
#include <localmaster/services/ServicesComponent.h>
#include <localmaster/topology/TopologyComponent.h>

#include <korrin/Instance.h>
#include <korrin/server/ACLManagerI.h>

#include <QDir>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcLocalMaster, "localmaster")

namespace LocalMaster
{

namespace
{

// The platform's version, as the client shows it.
const char* const PlatformVersion = "3.8.1";
const char* const PlatformVersionTag = "MIRAL";
const char* const PlatformRevision = "local";

const char* const EntryRightPrefixes[] = { "veslora.entityentry", "veslora.topologyentry", "veslora.folder" };
const char* const ItemRightSuffixes[] = { ".read", ".use", ".updateentry", ".updatefolder", ".delete" };

} // namespace

// Ties the signal to the slot that forwards it, so code in this process only has to emit
// refreshClassName.
LocalMasterI::LocalMasterI()
{
    QObject::connect(this, &LocalMasterI::refreshClassName, this, &LocalMasterI::_emit_refreshClassName);
}

LocalMasterI::~LocalMasterI()
{
    // The adapters stop dispatching in the framework's destructor, after
    // which the components' servants may go.
}

void LocalMasterI::_emit_refreshClassName(QString className)
{
    // The signature is spelled out as text that the compiler does not check against the signal. A
    // change to the signal's parameters has to be repeated here, both in the text and in the type
    // name that goes with the argument.
    QVariantList arguments;
    arguments << QIceObject::signalArgument("QString", className);
    forwardSignal("refreshClassName(QString)", "refreshClassName(QString)", arguments);
}

void LocalMasterI::_registerACLTargetTypes()
{
    // The framework's own target types come from the base class; without this call they would be
    // missing.
    MasterI::_registerACLTargetTypes();
    // Maps the Ice type id of an object to the short name that starts its target key, so entity
    // entry 12 gets "entityEntry.12". Renaming one changes the keys made from it.
    aclManager()->registerACLTargetType(QString::fromStdString(Vsr::EntityEntry::ice_staticId()),
                                        QStringLiteral("entityEntry"));
    aclManager()->registerACLTargetType(QString::fromStdString(Vsr::TopologyEntry::ice_staticId()),
                                        QStringLiteral("topologyEntry"));
    aclManager()->registerACLTargetType(QString::fromStdString(Vsr::Folder::ice_staticId()), QStringLiteral("folder"));
}

// Registers 20 rights on top of the framework's: each of the three prefixes alone and with each of
// the five suffixes (3 + 15, for instance "veslora.folder" and "veslora.folder.read"), then the
// two global ones.
void LocalMasterI::_registerAccessRights()
{
    MasterI::_registerAccessRights();
    for (const char* prefix : EntryRightPrefixes) {
        aclManager()->registerAccessRight(QLatin1String(prefix));
        for (const char* suffix : ItemRightSuffixes) {
            aclManager()->registerAccessRight(QLatin1String(prefix) + QLatin1String(suffix));
        }
    }
    aclManager()->registerAccessRight(QStringLiteral("isomanager.manageIso"));
    aclManager()->registerAccessRight(QStringLiteral("customresources.manage"));
}

bool LocalMasterI::_init()
{
    // The framework has to be up first, because the adapter and the master's proxy are needed
    // further down.
    if (!MasterI::_init()) {
        return false;
    }
    Korrin::Instance* instance = Korrin::Instance::instance();
    QSettings settings(instance ? instance->configValue() : QString(), QSettings::IniFormat);
    // The group stays open on purpose of the installs below: the entity and control components get
    // this same settings object, and their keys are looked up relative to the group.
    settings.beginGroup(QStringLiteral("LocalMaster"));
    const QString dataDirectory = settings.value(QStringLiteral("dataDirectory"),
                                                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                                     + QStringLiteral("/localmaster"))
                                      .toString();
    const QString seedDirectory = settings.value(QStringLiteral("seedDirectory")).toString();
    // The platform is a QObject child of the master, so it is deleted in the QObject destructor,
    // after the destructor of MasterI has finished. The servants that serve() made children of the
    // platform go with it, at that same late point.
    _platform = new Platform(adapter(), dataDirectory, seedDirectory, this);
    // The master's own calls are recorded and scriptable like those of the
    // platform's services: it goes behind the call interceptor too.
    const Ice::Identity identity = proxy()->ice_getIdentity();
    // An Ice adapter refuses a second servant under an identity in use, so the plain registration
    // must go before add() puts the same object back. The name stays the same, and add() leaves
    // the category empty.
    adapter()->remove(identity);
    _platform->add(this, identity.name);

    // The chain stops at the first install that fails. A component can count on those before it,
    // while a contract that a later one sets is still null at this point.
    if (!ServicesComponent::install(*_platform) || !CatalogComponent::install(*_platform)
        || !EntityComponent::install(*_platform, settings) || !TopologyComponent::install(*_platform)
        || !ControlComponent::install(*_platform, settings)) {
        qCCritical(lcLocalMaster) << "a platform component could not start";
        return false;
    }
    qCInfo(lcLocalMaster).noquote() << QStringLiteral("platform data in %1, seed from %2")
                                           .arg(_platform->dataDirectory(),
                                                seedDirectory.isEmpty() ? QStringLiteral("(none)") : seedDirectory);
    return true;
}

// Null until _init has created the platform; it stays set when a component fails to install
// afterwards.
Platform* LocalMasterI::platform() const
{
    return _platform;
}

// Like the other proxy getters, answers what the component stored in the ServiceProxies; a slot
// that was not filled gives a null proxy.
Vsr::EntityCatalogPrx LocalMasterI::getEntityCatalog(const Ice::Current&)
{
    return _platform->services().entityCatalog;
}

Vsr::TopologyCatalogPrx LocalMasterI::getTopologyCatalog(const Ice::Current&)
{
    return _platform->services().topologyCatalog;
}

Vsr::EntityFactoryPrx LocalMasterI::getEntityFactory(const Ice::Current&)
{
    return _platform->services().entityFactory;
}

Vsr::TopologyManagerPrx LocalMasterI::getTopologyManager(const Ice::Current&)
{
    return _platform->services().topologyManager;
}

Vsr::EntryPropertiesManagerPrx LocalMasterI::getEntryPropertiesManager(const Ice::Current&)
{
    return _platform->services().entryPropertiesManager;
}

Vsr::JobManagerPrx LocalMasterI::getJobManager(const Ice::Current&)
{
    return _platform->services().jobManager;
}

Vsr::MacAddressManagerPrx LocalMasterI::getMacAddressManager(const Ice::Current&)
{
    return _platform->services().macAddressManager;
}

Vsr::TracerPrx LocalMasterI::getTracer(const Ice::Current&)
{
    return _platform->services().tracer;
}

// Without a node directory or without an entry the answer is an empty map.
Vsr::NodeInfoMap LocalMasterI::getEntryNodeInfoMap(const Vsr::EntityEntryPtr& entry, const Ice::Current&)
{
    NodeDirectory* nodes = _platform->nodes();
    return nodes && entry ? nodes->nodesFor(entry) : Vsr::NodeInfoMap();
}

Korrin::VersionInfo LocalMasterI::getVersionInfo(const Ice::Current&)
{
    Korrin::VersionInfo version;
    version.version = QLatin1String(PlatformVersion);
    version.label = QLatin1String(PlatformVersionTag);
    version.revision = QLatin1String(PlatformRevision);
    return version;
}

Vsr::CatalogImporterPrx LocalMasterI::getCatalogImporter(const Ice::Current&)
{
    return _platform->services().catalogImporter;
}

Vsr::CustomResourceManagerPrx LocalMasterI::getCustomResourceManager(const Ice::Current&)
{
    return _platform->services().customResourceManager;
}

Vsr::IsoManagerPrx LocalMasterI::getIsoManager(const Ice::Current&)
{
    return _platform->services().isoManager;
}

Vsr::EntryMakerPrx LocalMasterI::getEntryMaker(const Ice::Current&)
{
    return _platform->services().entryMaker;
}

// Starts from the framework's map and lays the simulated nodes over it. On equal keys the
// simulated node wins: a and b from the framework with b and c simulated give a, the simulated b,
// and c. Before the platform exists, only the framework's map is answered.
Korrin::NodeInfoMap LocalMasterI::getNodeInfoMap(const Ice::Current& current)
{
    Korrin::NodeInfoMap map = MasterI::getNodeInfoMap(current);
    if (NodeDirectory* nodes = _platform ? _platform->nodes() : nullptr) {
        const Vsr::NodeInfoMap simulated = nodes->nodeInfoMap();
        for (auto it = simulated.constBegin(); it != simulated.constEnd(); ++it) {
            // The unchecked cast changes the proxy's type without a remote call, so building the
            // map does not wait for the nodes.
            map[it.key()] = Korrin::NodeInfoPrx::uncheckedCast(it.value());
        }
    }
    return map;
}

} // namespace LocalMaster
