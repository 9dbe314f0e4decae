/*
 * Links one QAction and one button so that the button mirrors the action. _connect wires both and
 * calls _update for the first copy; after that a change of the action runs _update again, and a
 * click goes straight to the action's trigger. Replacing or losing either side runs _disconnect
 * while the old pointers are still set, and only then changes the pointer, so the order inside
 * those methods matters.
 */
#include "ActionButtonLinker.h"

#include <QAbstractButton>
#include <QAction>

namespace Cpn {

ActionButtonLinker::ActionButtonLinker(QAction *action, QAbstractButton *button, QObject *parent)
    : QObject(parent)
    , m_action(action)
    , m_button(button)
{
    _connect();
}

void ActionButtonLinker::setAction(QAction *action)
{
    _disconnect();
    m_action = action;
    // Without an action the button is emptied and hidden, while setButton with null only unlinks
    // and leaves the old button as it looked.
    if (m_action)
        _connect();
    else
        _clearButton();
}

void ActionButtonLinker::setButton(QAbstractButton *button)
{
    _disconnect();
    m_button = button;
    _connect();
}

void ActionButtonLinker::_connect()
{
    if (!m_action || !m_button)
        return;
    connect(m_action, &QObject::destroyed, this, &ActionButtonLinker::_actionDestroyed);
    connect(m_action, &QAction::changed, this, &ActionButtonLinker::_actionChanged);
    connect(m_button, &QObject::destroyed, this, &ActionButtonLinker::_buttonDestroyed);
    connect(m_button, &QAbstractButton::toggled, this, &ActionButtonLinker::_buttonToggled);
    connect(m_button, &QAbstractButton::clicked, m_action, &QAction::trigger);
    _update();
}

void ActionButtonLinker::_disconnect()
{
    if (!m_action || !m_button)
        return;
    disconnect(m_action, nullptr, this, nullptr);
    disconnect(m_button, nullptr, this, nullptr);
    // The click connection has the action as its receiver, not this, so the two calls above do not
    // reach it; left in place, a replaced button would still trigger the action.
    disconnect(m_button, nullptr, m_action, nullptr);
}

void ActionButtonLinker::_update()
{
    if (!m_action || !m_button)
        return;
    m_button->setText(m_action->text());
    m_button->setIcon(m_action->icon());
    m_button->setToolTip(m_action->toolTip());
    m_button->setWhatsThis(m_action->whatsThis());
    m_button->setVisible(m_action->isVisible());
    m_button->setEnabled(m_action->isEnabled());
    m_button->setCheckable(m_action->isCheckable());
    m_button->setChecked(m_action->isChecked());
}

void ActionButtonLinker::_clearButton()
{
    if (!m_button)
        return;
    m_button->setText(QString());
    m_button->setToolTip(QString());
    m_button->setWhatsThis(QString());
    m_button->setIcon(QIcon());
    m_button->hide();
    m_button->setEnabled(false);
    m_button->setCheckable(false);
    m_button->setChecked(false);
}

void ActionButtonLinker::_actionDestroyed()
{
    _disconnect();
    m_action = nullptr;
    _clearButton();
}

void ActionButtonLinker::_actionChanged()
{
    _update();
}

void ActionButtonLinker::_buttonDestroyed()
{
    _disconnect();
    m_button = nullptr;
    _connect();
}

void ActionButtonLinker::_buttonToggled(bool checked)
{
    if (m_action)
        m_action->setChecked(checked);
}

} // namespace Cpn
