/*
 * Binds a SessionsModel to the current session's user manager and clears it on disconnection.
 * Clicks and context menus have empty handlers.
 */
#include "SessionListWidget.h"

#include "SessionsModel.h"

#include <libvsrclient/Session.h>

namespace Cpn
{

SessionListWidget::SessionListWidget(QWidget* parent) : SideBarListWidget(parent)
{
    setIconSize(QSize(16, 16));
    m_model = new SessionsModel(this);
    setModel(m_model);
    // Without a session nothing is connected, and the list stays empty, since no later login is
    // watched.
    if (VsrClient::Session* session = VsrClient::Session::instance()) {
        m_model->setUserManager(session->userManager());
        connect(session, &VsrClient::Session::disconnected, this, &SessionListWidget::_sessionDisconnectedSlot);
    }
}

SessionsModel* SessionListWidget::model() const
{
    return m_model;
}

void SessionListWidget::_sessionDisconnectedSlot()
{
    m_model->clear();
}

void SessionListWidget::clicked(QModelIndex) {}

void SessionListWidget::doubleClicked(QModelIndex) {}

void SessionListWidget::contextMenu(QModelIndex, QPoint) {}

} // namespace Cpn
