/*
 * Holds the data of one action offer and builds a QAction from it on request. The disabled flag is
 * copied into the action when it is made, while the conditional flag is only stored here for the
 * dispatcher to read.
 */
#include "EntityActionHandler.h"

#include <QAction>

namespace Cpn {

EntityActionHandler::EntityActionHandler(const QString &key, const QIcon &icon, const QString &text,
                                         const QString &toolTip, const QKeySequence &shortcut, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_icon(icon)
    , m_text(text)
    , m_toolTip(toolTip)
    , m_shortcut(shortcut)
{
}

EntityActionHandler::~EntityActionHandler()
{
    // Emitted while the connections still work; the base destructor that follows deletes the
    // actions made here, as they are children.
    Q_EMIT removeFromList(this);
}

QAction *EntityActionHandler::createAction()
{
    auto *action = new QAction(m_icon, m_text, this);
    action->setToolTip(m_toolTip);
    action->setShortcut(m_shortcut);
    action->setEnabled(!m_disabled);
    return action;
}

QString EntityActionHandler::key() const
{
    return m_key;
}

void EntityActionHandler::setDisabled(bool disabled)
{
    m_disabled = disabled;
}

bool EntityActionHandler::isDisabled() const
{
    return m_disabled;
}

void EntityActionHandler::setConditional(bool conditional)
{
    m_conditional = conditional;
}

bool EntityActionHandler::isConditional() const
{
    return m_conditional;
}

} // namespace Cpn
