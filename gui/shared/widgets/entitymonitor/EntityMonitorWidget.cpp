/*
 * Follows the workspace's selection and hands one entity at a time to the monitoring model.
 * Changes of selection and of topology both end in _selectionChangedSlot(), and from there in
 * setCurrentEntity(), which moves the signal connections from the old entity to the new one. The
 * entity's own signals come back through the destroyed and status slots, which empty or refill the
 * model. m_currentEntity is a plain pointer, so it has to be cleared as soon as the entity is
 * destroyed.
 */
#include "EntityMonitorWidget.h"

#include "EntityMonitoringModel.h"

#include <CpnMainWindow.h>
#include <TopologyWidget.h>

#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeView>

namespace Cpn
{

EntityMonitorWidget::EntityMonitorWidget(QWidget* parent) : SideBarTreeWidget(parent)
{
    m_model = new EntityMonitoringModel(this);
    view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    view()->header()->setVisible(true);
    // The header has a column 0 only once the model is set, so this comes before the resize mode
    // of that column.
    setModel(m_model);
    // Property names are read whole, in every language; values take the rest.
    view()->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    if (TopologyWidget* workspace = window ? window->topologyWidget() : nullptr) {
        connect(workspace, &TopologyWidget::selectionChanged, this, &EntityMonitorWidget::_selectionChangedSlot);
        connect(workspace, &TopologyWidget::topologyChanged, this, &EntityMonitorWidget::_topologyChangedSlot);
    }
    // The signals report later changes only; what is selected already has to be fetched once.
    _selectionChangedSlot(workspaceSelection());
}

EntityMonitorWidget::~EntityMonitorWidget()
{
    // Cut the entity's signals first, so that none arrives while the model is being taken down.
    if (m_currentEntity)
        disconnect(m_currentEntity, nullptr, this, nullptr);
    m_currentEntity = nullptr;
    clearModel();
}

QString EntityMonitorWidget::title()
{
    return QCoreApplication::translate("Cpn::EntityMonitorWidget", "Monitoring");
}

EntityMonitoringModel* EntityMonitorWidget::model() const
{
    return m_model;
}

VsrClient::GenericEntity* EntityMonitorWidget::currentEntity() const
{
    return m_currentEntity;
}

QList<VsrClient::GenericEntity*> EntityMonitorWidget::workspaceSelection() const
{
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    TopologyWidget* workspace = window ? window->topologyWidget() : nullptr;
    return workspace ? workspace->selectedEntities(true) : QList<VsrClient::GenericEntity*>();
}

void EntityMonitorWidget::_selectionChangedSlot(QList<VsrClient::GenericEntity*> selectedEntities)
{
    if (selectedEntities.size() == 1)
        setCurrentEntity(selectedEntities.first());
    else if (selectedEntities.isEmpty())
        setCurrentEntity(nullptr);
    view()->resizeColumnToContents(0);
}

void EntityMonitorWidget::_topologyChangedSlot()
{
    // This signal brings no selection along, so the workspace is asked for it. An empty answer
    // clears the monitor.
    _selectionChangedSlot(workspaceSelection());
}

void EntityMonitorWidget::_currentEntityDestroyed()
{
    // The entity is gone: nothing may be asked of it any more.
    m_currentEntity = nullptr;
    m_model->setEntity(nullptr);
}

void EntityMonitorWidget::_currentEntityStatusChanged()
{
    // The rows start again from the node's figures for the new status: a
    // stopped entity keeps none of its running figures.
    m_model->setEntity(nullptr);
    // The model ignores an entity whose id it already shows, so only the reset to null above makes
    // this call rebuild the rows. An undefined entity stays blank.
    if (m_currentEntity && m_currentEntity->isDefined())
        m_model->setEntity(m_currentEntity);
}

void EntityMonitorWidget::setCurrentEntity(VsrClient::GenericEntity* entity)
{
    if (entity) {
        // Selecting the shown entity again must not connect a second time, or each slot would run
        // twice for one signal.
        if (m_currentEntity && m_currentEntity->id() == entity->id())
            return;
        if (m_currentEntity)
            disconnect(m_currentEntity, nullptr, this, nullptr);
        m_currentEntity = entity;
        connect(entity, &QObject::destroyed, this, &EntityMonitorWidget::_currentEntityDestroyed);
        connect(entity, &VsrClient::GenericEntity::statusChanged, this,
                &EntityMonitorWidget::_currentEntityStatusChanged);
    } else if (m_currentEntity) {
        disconnect(m_currentEntity, nullptr, this, nullptr);
        m_currentEntity = nullptr;
    }
    // Reached with null as well, which empties the model.
    m_model->setEntity(m_currentEntity);
}

// Clicks and context menu requests do nothing here: the rows only display figures.
void EntityMonitorWidget::clicked(QModelIndex) {}

void EntityMonitorWidget::doubleClicked(QModelIndex) {}

void EntityMonitorWidget::contextMenu(QModelIndex, QPoint) {}

} // namespace Cpn
