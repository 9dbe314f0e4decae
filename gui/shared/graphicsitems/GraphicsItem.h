#ifndef CPN_GRAPHICSITEM_H
#define CPN_GRAPHICSITEM_H

// What every item of the topology scene offers, whatever its kind: it is a
// QObject (it follows its live entity and emits requests), and the view area
// and the context menu reach it through these operations.

#include <QList>
#include <QObject>

class QWidget;

namespace Cpn {

class EntityActionHandler;

class GraphicsItem : public QObject
{
    Q_OBJECT

public:
    explicit GraphicsItem(QObject *parent = nullptr);
    ~GraphicsItem() override;

    // Refreshes everything derived from the entity's current values.
    virtual void updateToolTip() = 0;
    // Id of the entity or wire shown.
    virtual qlonglong entityId() const = 0;
    // First display: loads the graphics and puts the item into its scene.
    virtual void addToScene() = 0;
    // The item's own context-menu actions; the flag comes from the menu's
    // caller.
    virtual QList<EntityActionHandler *> contextMenuActions(bool flag) = 0;
    // Opens the properties dialog of the shown object.
    virtual void showProperties(QWidget *parent) = 0;
};

} // namespace Cpn

#endif // CPN_GRAPHICSITEM_H
