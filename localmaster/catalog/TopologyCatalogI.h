// The topology catalog: saved topologies with their screenshots, repairs
// and clones.
#pragma once

#include <localmaster/catalog/CatalogServant.h>

#include <common/qiceobj_topologycatalog.h>

#include <QByteArray>
#include <QMap>

namespace LocalMaster
{

class TopologyCatalogI : public CatalogServant<_Vsr_TopologyCatalog>
{
public:
    /// Largest screenshot kept, in bytes.
    static const int MaxScreenshotSize = 4 * 1024 * 1024;

    explicit TopologyCatalogI(CatalogStore* store);

    Vsr::TopologyEntryPtr getTopologyEntry(Ice::Long entryId, const Ice::Current& current) override;
    Korrin::ByteArray getScreenshot(Ice::Long entryId, const Ice::Current& current) override;
    bool setScreenshot(Ice::Long entryId, const Korrin::ByteArray& screenshot, const Ice::Current& current) override;
    bool fixTopologyEntry(const Vsr::TopologyEntryPtr& entry, const Ice::Current& current) override;
    Ice::Int cloneTopology(Ice::Long entryId, Vsr::EntryCloneType cloneType, Vsr::EntityCloneJobFlags flags,
                           const QString& name, const Ice::Current& current) override;

    /// A picture of the topology's entities and wires, as PNG bytes.
    static QByteArray render(const Vsr::TopologyEntryPtr& topology);

private:
    // A picture drawn for a topology without a screenshot of its own, with
    // the sketch it was drawn from: drawn again only once that changes.
    struct Drawing
    {
        QByteArray sketch;
        QByteArray picture;
    };

    QMap<Ice::Long, QByteArray> _screenshots;
    QMap<Ice::Long, Drawing> _drawings;
};

} // namespace LocalMaster
