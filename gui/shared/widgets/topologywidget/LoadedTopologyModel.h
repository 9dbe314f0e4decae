// The topologies open in the workspace, in the order they were opened: one
// row per topology with its name (and " *" while it has unsaved changes) in
// column 0 and its UUID under Qt::UserRole in every column.
#ifndef CPN_LOADEDTOPOLOGYMODEL_H
#define CPN_LOADEDTOPOLOGYMODEL_H

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

namespace VsrClient
{
class Topology;
}

namespace Cpn
{

class LoadedTopologyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit LoadedTopologyModel(QObject* parent = nullptr);
    ~LoadedTopologyModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void clear();

public Q_SLOTS:
    void topologyOpenedSlot(VsrClient::Topology* topology);
    void topologyChangedSlot(VsrClient::Topology* topology);
    // Also removes the topology's cached background image.
    void topologyClosedSlot(QString topologyUUID);

private:
    // The topologies belong to the client library.
    QList<QPointer<VsrClient::Topology>> _topologies;
};

} // namespace Cpn

#endif // CPN_LOADEDTOPOLOGYMODEL_H
