/*
 * Groups the action offers of several selected items by key and turns each group into one menu
 * action. mergeActions fills one dispatcher per key shared by all the lists and deletes the rest;
 * createAction then builds the action from the first handler and connects it to every handler. The
 * first handler therefore stands for the whole group, and its disabled flag is the one that
 * counts. Clean-up runs from the action: its destruction deletes the dispatcher, whose destructor
 * schedules the handlers for deletion.
 */
#include "EntityActionDispatcher.h"

#include "EntityActionHandler.h"

#include <QAction>
#include <QMap>
#include <QSet>

namespace Cpn {

EntityActionDispatcher::EntityActionDispatcher(QObject *parent)
    : QObject(parent)
{
}

EntityActionDispatcher::~EntityActionDispatcher()
{
    // Deletion of the handlers is deferred, so they outlive this object for a while; their
    // connections to it are cut first.
    for (EntityActionHandler *handler : qAsConst(m_handlers)) {
        disconnect(handler, nullptr, this, nullptr);
        handler->deleteLater();
    }
}

bool EntityActionDispatcher::addHandler(EntityActionHandler *handler)
{
    // An empty m_key means that no key has been taken yet. Once set, the key stays even when the
    // last handler leaves.
    if (!m_key.isEmpty() && m_key != handler->key())
        return false;
    if (m_key.isEmpty())
        m_key = handler->key();
    // The signal comes from the handler's destructor, so the direct call takes the pointer out of
    // m_handlers before the handler is gone.
    connect(handler, &EntityActionHandler::removeFromList, this, &EntityActionDispatcher::_removeHandlerListSlot,
            Qt::DirectConnection);
    m_handlers.append(handler);
    return true;
}

void EntityActionDispatcher::enableKey(const QString &key)
{
    for (EntityActionHandler *handler : qAsConst(m_handlers)) {
        if (handler->key() == key) {
            handler->setDisabled(false);
            return;
        }
    }
}

bool EntityActionDispatcher::isKeyDisabled(const QString &key) const
{
    for (EntityActionHandler *handler : m_handlers) {
        if (handler->key() == key)
            return handler->isDisabled();
    }
    return false;
}

QAction *EntityActionDispatcher::createAction(bool allowed)
{
    if (m_handlers.isEmpty())
        return nullptr;
    EntityActionHandler *first = m_handlers.first();
    QAction *action = first->createAction();
    if (!allowed && first->isConditional())
        action->setEnabled(false);
    // The action is a child of the first handler. If that handler is deleted, it leaves m_handlers
    // first, then its action dies and the dispatcher follows, so the handler is not deleted a
    // second time.
    connect(action, &QObject::destroyed, this, &EntityActionDispatcher::_actionDestroyedSlot);
    // One click runs the action on every selected item.
    for (EntityActionHandler *handler : qAsConst(m_handlers))
        connect(action, &QAction::triggered, handler, &EntityActionHandler::actionTriggered);
    return action;
}

QString EntityActionDispatcher::key() const
{
    return m_key;
}

QList<EntityActionHandler *> EntityActionDispatcher::handlers() const
{
    return m_handlers;
}

QList<EntityActionDispatcher *> EntityActionDispatcher::mergeActions(
    const QList<QList<EntityActionHandler *>> &lists)
{
    QMap<QString, EntityActionDispatcher *> groups;
    QList<EntityActionHandler *> discardedHandlers;
    QList<EntityActionDispatcher *> discardedDispatchers;
    bool anyEmpty = false;

    for (int index = 0; index < lists.size(); ++index) {
        const QList<EntityActionHandler *> &handlers = lists.at(index);
        if (handlers.isEmpty())
            anyEmpty = true;
        QSet<QString> keys;
        for (EntityActionHandler *handler : handlers) {
            const QString key = handler->key();
            keys.insert(key);
            EntityActionDispatcher *group = groups.value(key);
            // Only the first list may open a group: a key that first turns up in a later list is
            // missing from the first item and cannot be common to all.
            if (!group && index == 0) {
                group = new EntityActionDispatcher;
                groups.insert(key, group);
            }
            if (!group) {
                discardedHandlers.append(handler);
                continue;
            }
            // Enabled when any selected item enables it.
            const bool enable = !group->m_handlers.isEmpty() && group->isKeyDisabled(key) && !handler->isDisabled();
            group->addHandler(handler);
            // createAction reads the first handler's flag, so that one is switched on: a disabled
            // first offer followed by an enabled second one gives an enabled action.
            if (enable)
                group->enableKey(key);
        }
        // A key that this list lacks loses its group at once. Handlers of that key in later lists
        // then find no group and are discarded too.
        for (auto it = groups.begin(); it != groups.end();) {
            if (keys.contains(it.key())) {
                ++it;
            } else {
                discardedDispatchers.append(it.value());
                it = groups.erase(it);
            }
        }
    }

    if (anyEmpty) {
        // Nothing is offered; every handler and dispatcher made goes.
        for (const QList<EntityActionHandler *> &handlers : lists) {
            for (EntityActionHandler *handler : handlers) {
                if (!discardedHandlers.contains(handler))
                    discardedHandlers.append(handler);
            }
        }
        discardedDispatchers.append(groups.values());
        groups.clear();
    }

    // A dispatcher deletes its own handlers; the others go directly.
    for (EntityActionDispatcher *dispatcher : qAsConst(discardedDispatchers)) {
        // Taking these handlers out of the list keeps qDeleteAll below from deleting what the
        // dispatcher's destructor has already scheduled.
        for (EntityActionHandler *handler : dispatcher->m_handlers)
            discardedHandlers.removeAll(handler);
        delete dispatcher;
    }
    qDeleteAll(discardedHandlers);
    return groups.values();
}

void EntityActionDispatcher::_actionDestroyedSlot()
{
    deleteLater();
}

void EntityActionDispatcher::_removeHandlerListSlot(EntityActionHandler *actionHandler)
{
    m_handlers.removeAll(actionHandler);
}

} // namespace Cpn
