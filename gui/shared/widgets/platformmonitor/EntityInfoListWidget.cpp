/*
 * Shows an entity tree with a menu to expand or collapse it. The constructor builds the model, the
 * actions and the menu, then hands the session's platform monitor and entity hash to the model.
 * The session's disconnected signal takes both sources away again.
 */
#include "EntityInfoListWidget.h"

#include <EntityInfoModel.h>
#include <ResourceCache.h>

#include <libvsrclient/Session.h>
#include <libvsrclient/TopologyManager.h>

#include <QAction>
#include <QMenu>
#include <QTreeView>

namespace Cpn
{

EntityInfoListWidget::EntityInfoListWidget(QWidget* parent) : SideBarTreeWidget(parent)
{
    setIconSize(QSize(16, 16));
    m_model = new EntityInfoModel(this);
    setModel(m_model);
    view()->setRootIsDecorated(true);
    view()->setAlternatingRowColors(true);

    m_collapseAction = new QAction(iconFromResource(QStringLiteral(":/icons/collapse--14.svgh")), tr("Collapse All"), this);
    connect(m_collapseAction, &QAction::triggered, this, &EntityInfoListWidget::_action_CollapseAllSlot);
    m_expandAction = new QAction(iconFromResource(QStringLiteral(":/icons/expand--14.svgh")), tr("Expand All"), this);
    connect(m_expandAction, &QAction::triggered, this, &EntityInfoListWidget::_action_ExpandAllSlot);
    // The menu has no parent, so the destructor deletes it; the two actions belong to this widget
    // and are only listed in the menu.
    m_menu = new QMenu();
    m_menu->addAction(m_collapseAction);
    m_menu->addAction(m_expandAction);

    if (VsrClient::Session* session = VsrClient::Session::instance()) {
        VsrClient::TopologyManager* topologies = session->topologyManager();
        // A session without a topology manager still binds its platform monitor, with a null
        // entity hash.
        m_model->setSources(session->platformMonitor(), topologies ? topologies->entityInfoHash() : nullptr);
        connect(session, &VsrClient::Session::disconnected, this, &EntityInfoListWidget::_sessionDisconnectedSlot);
    }
}

EntityInfoListWidget::~EntityInfoListWidget()
{
    delete m_menu;
}

EntityInfoModel* EntityInfoListWidget::model() const
{
    return m_model;
}

QMenu* EntityInfoListWidget::contextMenuObject() const
{
    return m_menu;
}

void EntityInfoListWidget::_action_ExpandAllSlot()
{
    view()->expandAll();
}

void EntityInfoListWidget::_action_CollapseAllSlot()
{
    view()->collapseAll();
}

void EntityInfoListWidget::_sessionDisconnectedSlot()
{
    m_model->setSources(nullptr, nullptr);
}

void EntityInfoListWidget::clicked(QModelIndex) {}

void EntityInfoListWidget::doubleClicked(QModelIndex) {}

void EntityInfoListWidget::contextMenu(QModelIndex index, QPoint position)
{
    // An invalid index has an invalid parent, so a click beside the rows counts the top-level
    // rows: the menu opens there too, unless the tree is empty.
    if (!view()->model() || view()->model()->rowCount(index.parent()) == 0)
        return;
    m_menu->popup(mapToGlobal(position));
}

} // namespace Cpn
