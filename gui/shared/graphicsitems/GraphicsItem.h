#ifndef CPN_GRAPHICSITEM_H
#define CPN_GRAPHICSITEM_H

// What every item of the topology scene offers, whatever its kind: it is a
// QObject (it follows its live entity and emits requests), and the view area
// and the context menu reach it through these operations.

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace VsrClient {
class GenericEntity;
}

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

protected:
    // Runs the entry properties dialog on a copy of the entity's entry,
    // read-only unless the entity is undefined, and closes it when the
    // entity goes. When the user applies, beforeSend runs and the copy is
    // sent to the entity; the cached entry changes only when the platform
    // pushes it back.
    static void runEntryProperties(VsrClient::GenericEntity *entity, QWidget *parent,
                                   const std::function<void()> &beforeSend);
};

} // namespace Cpn

#endif // CPN_GRAPHICSITEM_H
