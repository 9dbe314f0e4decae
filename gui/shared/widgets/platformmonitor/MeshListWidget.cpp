/*
 * Links the server list to the monitor widget beside it. The container calls initialize() after
 * its form is built, and from then on session signals bind and unbind the model. A click passes
 * through showItem(), which makes the item current and then refreshes it.
 */
#include "MeshListWidget.h"

#include "PlatformMonitorContainer.h"
#include "PlatformMonitorWidget.h"

#include <CapronaSession.h>
#include <MainWindowSessions.h>
#include <MeshMonitorItem.h>
#include <PlatformMonitorModel.h>

#include <libvsrclient/Session.h>

namespace Cpn
{

MeshListWidget::MeshListWidget(QWidget* parent) : SideBarListWidget(parent)
{
    setIconSize(QSize(64, 64));
    m_model = new PlatformMonitorModel(this);
    setModel(m_model);
}

void MeshListWidget::initialize()
{
    if (!m_monitorWidget) {
        // The container must be the direct parent: with another parent the cast gives null, and
        // showItem() then ignores clicks.
        if (auto* container = qobject_cast<PlatformMonitorContainer*>(parentWidget()))
            m_monitorWidget = container->platformMonitorWidget();
    }
    connect(m_model, &PlatformMonitorModel::dataLoaded, this, &MeshListWidget::_dataLoadedSlot);
    // The mesh row is activated at once, without waiting for the first dataLoaded.
    _dataLoadedSlot();
    if (VsrClient::Session* session = VsrClient::Session::instance()) {
        m_model->setPlatformMonitor(session->platformMonitor());
        connect(session, &VsrClient::Session::disconnected, this, &MeshListWidget::_sessionDisconnectedSlot);
    }
    // The connection is made by name at run time, so the signature text must keep the Cpn::
    // qualifier used in the slot's declaration.
    if (QWidget* window = findMainWindow())
        connect(window, SIGNAL(sessionConnected(Cpn::CapronaSession*)), this,
                SLOT(_sessionConnectedSlot(Cpn::CapronaSession*)));
}

PlatformMonitorModel* MeshListWidget::model() const
{
    return m_model;
}

void MeshListWidget::_dataLoadedSlot()
{
    _activateViewIndexSlot(m_model->indexFromItem(m_model->meshItem(), 0));
}

void MeshListWidget::_sessionDisconnectedSlot()
{
    m_model->setPlatformMonitor(nullptr);
}

void MeshListWidget::_sessionConnectedSlot(CapronaSession* session)
{
    if (!session)
        return;
    m_model->setPlatformMonitor(session->platformMonitor());
    connect(session, &CapronaSession::disconnected, this, &MeshListWidget::_sessionDisconnectedSlot);
}

void MeshListWidget::clicked(QModelIndex index)
{
    showItem(index);
}

void MeshListWidget::doubleClicked(QModelIndex index)
{
    showItem(index);
}

void MeshListWidget::contextMenu(QModelIndex, QPoint) {}

void MeshListWidget::showItem(const QModelIndex& index)
{
    if (!index.isValid() || !m_monitorWidget)
        return;
    MonitorItem* item = m_model->monitorItem(index);
    if (!item)
        return;
    // Made current before the refresh, so that the monitor widget is already connected when the
    // item reports new data.
    m_monitorWidget->setCurrentItem(item);
    item->refresh();
}

} // namespace Cpn
