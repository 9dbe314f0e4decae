// One row of the topology catalog model: the catalog entry of a topology
// and, while the topology is open in this client, the open topology, whose
// unsaved changes and connected users the row shows.
#ifndef CPN_TOPOLOGYITEM_H
#define CPN_TOPOLOGYITEM_H

#include "EntryItem.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace VsrClient
{
class Topology;
class TopologyEntry;
}

namespace Cpn
{

class TopologyItem : public EntryItem
{
    Q_OBJECT

public:
    enum Role
    {
        // The entry's status (int): 0 normal, 1 entities with UUID
        // conflicts, 2 UUID conflict, 3 loading error, 4 being exported,
        // 5 being cloned.
        StatusRole = Qt::UserRole + 110,
        // The entry's UUID (QString).
        UuidRole = Qt::UserRole + 111
    };

    TopologyItem(VsrClient::TopologyEntry* entry, VsrClient::Topology* topology, QObject* parent = nullptr);
    ~TopologyItem() override;

    // Qt::ItemIsEditable is withdrawn from rows whose status is not 0.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(int column, int role) const override;

    // Follows topology (null: the topology is not open) and announces the
    // row.
    void setTopology(VsrClient::Topology* topology);
    VsrClient::Topology* topology() const;
    // Null when the entry is not a topology entry.
    VsrClient::TopologyEntry* topologyEntry() const;
    bool isLoaded() const;
    bool isNew() const;
    // Empty while the topology is not open.
    QList<qlonglong> connectedUsers() const;

Q_SIGNALS:
    void updated(QString uuid);

public Q_SLOTS:
    void addConnectedUser(qlonglong id);
    void removeConnectedUser(qlonglong id);
    void topologyChangedSlot();

private:
    QPixmap thumbnail() const;
    QString topologyToolTip() const;
    void announce();

    // Guarded: a topology deleted without being unloaded first reads as
    // not open.
    QPointer<VsrClient::Topology> _topology;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYITEM_H
