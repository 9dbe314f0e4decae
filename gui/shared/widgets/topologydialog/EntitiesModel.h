// The entities of the topology shown by the export panel, one row each, with
// the flag that asks for the entity's data to be compressed in the archive.
#ifndef CPN_ENTITIESMODEL_H
#define CPN_ENTITIESMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace VsrClient
{
class TopologyEntry;
}

namespace Cpn
{

class EntitiesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EntitiesModel(QObject* parent = nullptr);
    ~EntitiesModel() override;

    // The flag of the first row with that UUID; false when there is none.
    bool isCompressed(const QString& uuid) const;
    // Rebuilds the rows from the entry's entities (none for null), every
    // flag off.
    void reloadEntities(VsrClient::TopologyEntry* entry);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public Q_SLOTS:
    // Shows the entities of the session's catalog topology with that id.
    void topologyChange(qlonglong id);

private:
    struct Row
    {
        QString name;
        QString uuid;
        bool compress;
    };

    QList<Row> _rows;
    qlonglong _topologyId = -1;
};

} // namespace Cpn

#endif // CPN_ENTITIESMODEL_H
