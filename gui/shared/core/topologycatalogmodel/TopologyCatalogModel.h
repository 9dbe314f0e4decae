// The shared table of every topology entry of the platform's topology
// catalog, one Cpn::TopologyItem per row, following the current session's
// topology catalog and topology manager. Edits are made on a copy of the
// entry, sent through the session's topology administrator; the row changes
// when the catalog reports the update.
#ifndef CPN_TOPOLOGYCATALOGMODEL_H
#define CPN_TOPOLOGYCATALOGMODEL_H

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

class QCompleter;

namespace VsrClient
{
class Topology;
class TopologyEntry;
}

namespace Cpn
{

class TopologyAdministrator;
class TopologyItem;

class TopologyCatalogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TopologyCatalogModel(QObject* parent = nullptr);
    ~TopologyCatalogModel() override;

    // Empties the model, then fills it from the current session's topology
    // catalog and follows the catalog and the topology manager.
    void setSources(Cpn::TopologyAdministrator* administrator);
    // Empties the model and forgets the administrator; for the end of the
    // session, before its entries are deleted.
    void reset();
    QCompleter* completer() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected Q_SLOTS:
    void _topologyEntryAddedSlot(VsrClient::TopologyEntry* entry);
    void _topologyEntryUpdatedSlot(VsrClient::TopologyEntry* entry);
    void _topologyEntryRemovedSlot(qlonglong topologyEntryID);
    void _topologyLoadedSlot(QString topologyUUID);
    void _topologyUnloadedSlot(QString topologyUUID);
    void _topologyItemUpdatedSlot(QString uuid);
    void _topologyAddedSlot(VsrClient::Topology* topology);
    void _topologySavedAsSlot(QString oldUuid, QString newUuid);

private:
    void clear();
    void _createTopologyItem(VsrClient::TopologyEntry* entry);
    void refreshItem(TopologyItem* item);
    TopologyItem* itemByUuid(const QString& uuid) const;
    TopologyItem* itemAt(const QModelIndex& index) const;

    TopologyAdministrator* _administrator = nullptr;
    QList<TopologyItem*> _rows;
    QHash<qlonglong, TopologyItem*> _itemsById;
    QCompleter* _completer = nullptr;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYCATALOGMODEL_H
