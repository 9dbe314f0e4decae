#ifndef CPN_ENTITYACTIONDISPATCHER_H
#define CPN_ENTITYACTIONDISPATCHER_H

// The handlers of one action key across the selected scene items, and the
// menu action that triggers them all. A dispatcher lives as long as the
// action it made; deleting it deletes its handlers.

#include <QList>
#include <QObject>
#include <QString>

class QAction;

namespace Cpn {

class EntityActionHandler;

class EntityActionDispatcher : public QObject
{
    Q_OBJECT

public:
    explicit EntityActionDispatcher(QObject *parent = nullptr);
    ~EntityActionDispatcher() override;

    // Takes the handler when it has the dispatcher's key (the first handler
    // gives the key); false otherwise.
    bool addHandler(EntityActionHandler *handler);
    // Enables the first handler of the key.
    void enableKey(const QString &key);
    // Whether the first handler of the key is disabled; false without one.
    bool isKeyDisabled(const QString &key) const;
    // The menu action of the first handler, wired to every handler; null
    // without handlers. Disabled when the first handler is conditional and
    // the caller does not allow it.
    QAction *createAction(bool allowed);

    QString key() const;
    QList<EntityActionHandler *> handlers() const;

    // Merges the offers of the selected items (one list per item): only the
    // keys that every item offers remain, one dispatcher per key in key
    // order, enabled when any item enables it. Nothing when any list is
    // empty. Handlers that are not kept are deleted.
    static QList<EntityActionDispatcher *> mergeActions(const QList<QList<EntityActionHandler *>> &lists);

public Q_SLOTS:
    void _actionDestroyedSlot();
    void _removeHandlerListSlot(Cpn::EntityActionHandler *actionHandler);

private:
    QString m_key;
    QList<EntityActionHandler *> m_handlers;
};

} // namespace Cpn

#endif // CPN_ENTITYACTIONDISPATCHER_H
