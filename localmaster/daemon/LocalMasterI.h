#pragma once

#include <korrin/server/MasterI.h>

#include <common/master.h>

namespace LocalMaster
{

class Platform;

/// The local platform master: the framework's master, plus the platform's
/// target types and rights and the getters of every platform service. The
/// services themselves are the components installed on the Platform.
class LocalMasterI : public Korrin::MasterI, public virtual Vsr::Master
{
    Q_OBJECT

public:
    LocalMasterI();
    ~LocalMasterI() override;

    Vsr::EntityCatalogPrx getEntityCatalog(const Ice::Current& current) override;
    Vsr::TopologyCatalogPrx getTopologyCatalog(const Ice::Current& current) override;
    Vsr::EntityFactoryPrx getEntityFactory(const Ice::Current& current) override;
    Vsr::TopologyManagerPrx getTopologyManager(const Ice::Current& current) override;
    Vsr::EntryPropertiesManagerPrx getEntryPropertiesManager(const Ice::Current& current) override;
    Vsr::JobManagerPrx getJobManager(const Ice::Current& current) override;
    Vsr::MacAddressManagerPrx getMacAddressManager(const Ice::Current& current) override;
    Vsr::TracerPrx getTracer(const Ice::Current& current) override;
    Vsr::NodeInfoMap getEntryNodeInfoMap(const Vsr::EntityEntryPtr& entry, const Ice::Current& current) override;
    Korrin::VersionInfo getVersionInfo(const Ice::Current& current) override;
    Vsr::CatalogImporterPrx getCatalogImporter(const Ice::Current& current) override;
    Vsr::CustomResourceManagerPrx getCustomResourceManager(const Ice::Current& current) override;
    Vsr::IsoManagerPrx getIsoManager(const Ice::Current& current) override;
    Vsr::EntryMakerPrx getEntryMaker(const Ice::Current& current) override;

    /// The simulated nodes join the framework's node daemons.
    Korrin::NodeInfoMap getNodeInfoMap(const Ice::Current& current) override;

    Platform* platform() const;

signals:
    void refreshClassName(QString className);

private slots:
    void _emit_refreshClassName(QString className);

protected:
    bool _init() override;
    void _registerACLTargetTypes() override;
    void _registerAccessRights() override;

private:
    Platform* _platform = nullptr;
};

} // namespace LocalMaster
