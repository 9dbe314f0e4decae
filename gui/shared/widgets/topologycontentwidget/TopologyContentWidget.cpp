/*
 * Keeps the row selection of a sorted tree and the entity selection of the workspace in step.
 * Towards the workspace, clicked() gathers the ids of the selected entity rows and passes them to
 * setSelection(); in the other direction, selectionChanged runs _entitySelectionChanged(), which
 * looks up each entity's row and selects it. When a topology is activated, setSourceModel() puts a
 * new proxy between its content model and the view. Without a main window there is no workspace,
 * and the tree is left without model or connections.
 */
#include "TopologyContentWidget.h"

#include <CpnMainWindow.h>
#include <TopologyContentModel.h>
#include <TopologyWidget.h>
#include <TreeSortFilterProxyModel.h>

#include <libvsrclient/entity/Entity.h>

#include <QCursor>
#include <QItemSelectionModel>
#include <QTreeView>

namespace Cpn
{

namespace
{
// The tree models' item-kind role, and the kind of an entity row.
const int ItemKindRole = Qt::UserRole + 2;
const int EntityKind = 2;
} // namespace

TopologyContentWidget::TopologyContentWidget(QWidget* parent)
    : SideBarTreeWidget(parent)
    , _workspace(CpnMainWindow::mainWindow() ? CpnMainWindow::mainWindow()->topologyWidget() : nullptr)
{
    view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (!_workspace)
        return;
    // A topology may already be active when this widget is made, and its activation signal is then
    // past, so the model is fetched once here.
    setSourceModel(_workspace->currentTopologyContentModel());
    connect(_workspace, &TopologyWidget::topologyActivated, this, &TopologyContentWidget::_topologyActivatedSlot);
    connect(_workspace, &TopologyWidget::selectionChanged, this, &TopologyContentWidget::_entitySelectionChanged);
}

TopologyContentWidget::~TopologyContentWidget()
{
    clearModel();
}

QString TopologyContentWidget::title()
{
    return tr("Topology content");
}

void TopologyContentWidget::setSourceModel(TopologyContentModel* model)
{
    _sourceModel = model;
    if (!model) {
        setModel(nullptr);
        return;
    }
    // deleteLater() keeps the old proxy alive while the view still shows it; the view moves to the
    // new one at the end of this method.
    if (_proxy)
        _proxy->deleteLater();
    _proxy = new TreeSortFilterProxyModel(this);
    _proxy->setDynamicSortFilter(true);
    _proxy->setSourceModel(model);
    _proxy->sort(0, Qt::AscendingOrder);
    connect(model, QOverload<QModelIndex, bool>::of(&TopologyContentModel::focusOnItem), _proxy,
            &TreeSortFilterProxyModel::focusOnItemSlot);
    connect(_proxy, &TreeSortFilterProxyModel::focusOnItem, this, &SideBarTreeWidget::focusOnIndex);
    setModel(_proxy);
}

void TopologyContentWidget::_topologyActivatedSlot(QVariant)
{
    setSourceModel(_workspace ? _workspace->currentTopologyContentModel() : nullptr);
}

// Searches column 0 depth first, so the topmost match wins. The id alone does not decide: the row
// must be of the entity kind too. The view must have a model, which the caller checks.
QModelIndex TopologyContentWidget::findEntity(const QModelIndex& parent, qlonglong id) const
{
    QAbstractItemModel* model = view()->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(Qt::UserRole).toLongLong() == id && index.data(ItemKindRole).toInt() == EntityKind)
            return index;
        const QModelIndex below = findEntity(index, id);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

void TopologyContentWidget::_entitySelectionChanged(QList<VsrClient::GenericEntity*> entityList)
{
    QItemSelectionModel* selection = view()->selectionModel();
    if (!view()->model() || !selection)
        return;
    // Clearing first means that an empty list, or one with nothing but wires, leaves no row
    // selected.
    selection->clearSelection();
    view()->expandAll();
    QList<QModelIndex> rows;
    for (VsrClient::GenericEntity* entity : entityList) {
        // Wires are not listed.
        if (!qobject_cast<VsrClient::Entity*>(entity))
            continue;
        const QModelIndex row = findEntity(QModelIndex(), entity->id());
        if (row.isValid())
            rows.append(row);
    }
    for (const QModelIndex& row : rows)
        selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TopologyContentWidget::clicked(QModelIndex)
{
    QItemSelectionModel* selection = view()->selectionModel();
    if (!_workspace || !selection)
        return;
    // Rows of other kinds are skipped: a selected node row with entities 5 and 7 sends {5, 7}, and
    // a node row alone sends an empty list.
    QList<qlonglong> ids;
    for (const QModelIndex& row : selection->selectedRows(0)) {
        if (row.data(ItemKindRole).toInt() == EntityKind)
            ids.append(row.data(Qt::UserRole).toLongLong());
    }
    _workspace->setSelection(ids);
}

void TopologyContentWidget::doubleClicked(QModelIndex)
{
}

void TopologyContentWidget::contextMenu(QModelIndex index, QPoint)
{
    // The selection goes to the workspace before the menu is requested, so that the menu meets the
    // entities of the rows just selected.
    clicked(index);
    if (_workspace)
        _workspace->contextMenuRequestedSlot(QPointF(QCursor::pos()));
}

} // namespace Cpn
