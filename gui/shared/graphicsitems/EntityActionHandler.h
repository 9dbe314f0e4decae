#ifndef CPN_ENTITYACTIONHANDLER_H
#define CPN_ENTITYACTIONHANDLER_H

// One scene item's offer of one context-menu action. Offers of the same key
// from several selected items are merged into one menu entry by
// EntityActionDispatcher. The offering item is the parent.

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;

namespace Cpn {

class EntityActionHandler : public QObject
{
    Q_OBJECT

public:
    EntityActionHandler(const QString &key, const QIcon &icon, const QString &text, const QString &toolTip,
                        const QKeySequence &shortcut, QObject *parent);
    // Tells the dispatchers first (removeFromList).
    ~EntityActionHandler() override;

    // A new action with this offer's icon, text, tool tip and shortcut, owned
    // by the handler; enabled unless the offer is disabled.
    QAction *createAction();

    QString key() const;
    void setDisabled(bool disabled);
    bool isDisabled() const;
    void setConditional(bool conditional);
    bool isConditional() const;

Q_SIGNALS:
    void actionTriggered();
    void removeFromList(Cpn::EntityActionHandler *actionHandler);

private:
    QString m_key;
    QIcon m_icon;
    QString m_text;
    QString m_toolTip;
    QKeySequence m_shortcut;
    bool m_conditional = false;
    bool m_disabled = false;
};

} // namespace Cpn

#endif // CPN_ENTITYACTIONHANDLER_H
