/*
 * Ties the side bar to the main window's workspace in both directions. The rows come from the
 * workspace's model of loaded topologies, and clicks and menu actions become workspace calls that
 * name a topology by the uuid in the row's Qt::UserRole. In return, the workspace's
 * topologyActivated signal moves the selection to the matching row. Without a workspace no model
 * is set and the actions do nothing.
 */
#include "TopologyListWidget.h"

#include <CpnMainWindow.h>
#include <LoadedTopologyModel.h>
#include <TopologyWidget.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>

namespace Cpn
{

TopologyListWidget::TopologyListWidget(QWidget* parent)
    : SideBarTreeWidget(parent)
    , _workspace(CpnMainWindow::mainWindow() ? CpnMainWindow::mainWindow()->topologyWidget() : nullptr)
{
    _properties = new QAction(tr("Properties"), this);
    _properties->setToolTip(tr("Display topology properties"));
    _close = new QAction(tr("Close topology"), this);
    _close->setToolTip(tr("Close current topology"));
    _close->setShortcut(QKeySequence(tr("Ctrl+W")));
    _closeAll = new QAction(tr("Close all topologies"), this);
    _closeAll->setToolTip(tr("Close all topologies"));
    _closeAll->setShortcut(QKeySequence(tr("Ctrl+Shift+W")));
    _closeOthers = new QAction(tr("Close all topologies except this one"), this);
    _closeOthers->setToolTip(tr("Close all topologies except current topology"));
    connect(_properties, &QAction::triggered, this, &TopologyListWidget::_actionPropertiesTriggeredSlot);
    connect(_close, &QAction::triggered, this, &TopologyListWidget::_actionCloseTopologyTriggeredSlot);
    connect(_closeAll, &QAction::triggered, this, &TopologyListWidget::_actionCloseAllTopologiesTriggeredSlot);
    connect(_closeOthers, &QAction::triggered, this,
            &TopologyListWidget::_actionCloseAllTopologiesExpectTriggeredSlot);
    // The actions are created before this exit because contextMenu adds them to its menu without a
    // null check.
    if (!_workspace)
        return;
    setModel(_workspace->loadedTopologyModel());
    connect(_workspace, &TopologyWidget::topologyActivated, this, &TopologyListWidget::_topologyActivatedSlot);
    // Must agree with clicked(), which closes on column 1 and activates on column 0.
    setCloseButtonColumn(1);
}

TopologyListWidget::~TopologyListWidget()
{
    clearModel();
}

QString TopologyListWidget::title()
{
    return tr("Opened Topologies");
}

bool TopologyListWidget::isValid(const QModelIndex& index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model();
}

// Close clicks pass an index in column 1, so the model has to supply Qt::UserRole there as well as
// in column 0. An index without a model gives an empty string.
QString TopologyListWidget::uuidOf(const QModelIndex& index)
{
    return index.model() ? index.data(Qt::UserRole).toString() : QString();
}

void TopologyListWidget::clicked(QModelIndex index)
{
    if (!isValid(index) || !_workspace)
        return;
    if (index.column() == 0)
        _workspace->setCurrentTopology(uuidOf(index));
    else if (index.column() == 1)
        _workspace->closeTopologySlot(uuidOf(index), false);
}

void TopologyListWidget::doubleClicked(QModelIndex index)
{
    if (!isValid(index) || !_workspace)
        return;
    // Read once before the workspace is called, so both calls name the same topology even if the
    // first one changes the model.
    const QString uuid = uuidOf(index);
    _workspace->setCurrentTopology(uuid);
    _workspace->showTopologyPropertiesOf(uuid);
}

void TopologyListWidget::contextMenu(QModelIndex index, QPoint position)
{
    if (!isValid(index))
        return;
    // The index only decides whether the menu opens; the actions use currentIndex() when
    // triggered. They belong to the widget, so they outlive this menu on the stack.
    QMenu menu(this);
    menu.addAction(_close);
    menu.addAction(_closeOthers);
    menu.addAction(_closeAll);
    menu.addSeparator();
    menu.addAction(_properties);
    menu.exec(mapToGlobal(position));
}

void TopologyListWidget::_actionPropertiesTriggeredSlot()
{
    if (_workspace)
        _workspace->showTopologyPropertiesOf(uuidOf(currentIndex()));
}

void TopologyListWidget::_actionCloseTopologyTriggeredSlot()
{
    if (_workspace)
        _workspace->closeTopologySlot(uuidOf(currentIndex()), false);
}

void TopologyListWidget::_actionCloseAllTopologiesTriggeredSlot()
{
    if (_workspace)
        _workspace->closeAllTopologiesSlot(QString());
}

void TopologyListWidget::_actionCloseAllTopologiesExpectTriggeredSlot()
{
    const QModelIndex current = currentIndex();
    // The validity check matters: an invalid index would give an empty uuid, the very argument the
    // close-all action passes, and no topology would be spared.
    if (_workspace && current.isValid())
        _workspace->closeAllTopologiesSlot(uuidOf(current));
}

void TopologyListWidget::_topologyActivatedSlot(QVariant topologyUUID)
{
    QAbstractItemModel* model = view()->model();
    // match() needs an existing row to start from, which index(0, 0) gives only in a non-empty
    // model.
    if (!model || model->rowCount() == 0)
        return;
    // Looks at column 0 of the top-level rows and stops at the first hit.
    const QModelIndexList hits = model->match(model->index(0, 0), Qt::UserRole, topologyUUID, 1,
                                              Qt::MatchStartsWith | Qt::MatchWrap);
    // Rows extends the selection over the close column, and ClearAndSelect leaves just this row
    // selected. Without a hit the selection stays as it was.
    if (!hits.isEmpty())
        view()->selectionModel()->setCurrentIndex(hits.first(),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace Cpn
