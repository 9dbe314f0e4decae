// The importable archives as a table: name, place on the platform, number
// of entities and of topologies, and size.
#ifndef CPN_IMPORTABLETABLEMODEL_H
#define CPN_IMPORTABLETABLEMODEL_H

#include <common/catalogimporter.h>

#include <QAbstractTableModel>

namespace Cpn
{

class ImportableTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ImportableTableModel(const Vsr::ImportableArchiveList& archives, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Vsr::ImportableArchiveList m_archives;
};

} // namespace Cpn

#endif // CPN_IMPORTABLETABLEMODEL_H
