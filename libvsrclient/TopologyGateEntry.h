#ifndef VSRCLIENT_TOPOLOGYGATEENTRY_H
#define VSRCLIENT_TOPOLOGYGATEENTRY_H

#include <libvsrclient/EntityEntry.h>

namespace VsrClient
{

class TopologyGateEntryPrivate : public EntityEntryPrivate
{
public:
    TopologyGateEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it.
    TopologyGateEntryPrivate(const TopologyGateEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                             const Vsr::EntityEntryPropertiesPtr& properties);
    ~TopologyGateEntryPrivate() override;
};

// Catalog entry of a topology gate, which joins a topology to the other
// gates of the same network; the network is a free, non-empty text.
class TopologyGateEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TopologyGateEntry(Vsr::EntityEntryPtr topologyGateEntry, QObject* parent = nullptr);
    ~TopologyGateEntry() override;

    // Null without data or for another kind; never throws.
    Vsr::TopologyGateEntryPtr topologyGateEntryPtr() const;

    QString network() const;
    // An empty network is refused (1), whatever the entry holds.
    int setNetwork(const QString& network);

    void setDefaultValues() override;
    TopologyGateEntry* clone(QObject* parent = nullptr) const override;

protected:
    TopologyGateEntry(TopologyGateEntryPrivate* d, QObject* parent);

private:
    // Throws IceUtil::NullHandleException without data or for another kind.
    Vsr::TopologyGateEntryPtr checkedTopologyGate() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_TOPOLOGYGATEENTRY_H
