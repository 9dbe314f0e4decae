/*
 * Declares a table model that holds its rows by value and finds them by entity id. Callers replace
 * the whole list or update one row by id, while views read through roles and edit through setData.
 */
#ifndef CPN_LOADBALANCERMODEL_H
#define CPN_LOADBALANCERMODEL_H

#include "LoadBalancerRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace Cpn
{

// The load balancer's table: one row per entity of the topology, with its
// check box, name, node, figures and placement information.
class LoadBalancerModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Starts at Qt::UserRole, the first value Qt leaves to applications, so these roles cannot
    // clash with Qt's own.
    enum Roles
    {
        ShortNameRole = Qt::UserRole,
        NodeRole,
        SupportedNodesRole,
        DefinedRole,
        EntityIdRole,
        StateRole,
        SortRole
    };

    explicit LoadBalancerModel(QObject* parent = nullptr);

    void setRows(const QList<LoadBalancerRow>& rows);
    void clear();
    int rowForId(qlonglong id) const;
    void updateRow(qlonglong id, const LoadBalancerRow& row);
    LoadBalancerRow row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<LoadBalancerRow> m_rows;
    // Maps an entity id to its position in m_rows, so it goes stale if the list is reordered
    // without it.
    QHash<qlonglong, int> m_rowsById;
};

} // namespace Cpn

#endif // CPN_LOADBALANCERMODEL_H
