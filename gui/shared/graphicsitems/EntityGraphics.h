#ifndef CPN_ENTITYGRAPHICS_H
#define CPN_ENTITYGRAPHICS_H

// The scene item of one entity of the topology (anything but a wire): its
// SVG graphic, the state graphic behind it, the information box with the
// name and status icons, the label of the node it runs on, and a ring of
// small icons. It snaps to a grid while moved, keeps the wires attached to it
// on its four sides, and emits layoutChanged when its layout must be sent to
// the platform; it never sends anything itself. The kinds derive from it and
// are made by createEntityGraphics from the entry's Slice type id.

#include "GraphicsItem.h"

#include <common/layout.h>

#include <QByteArray>
#include <QColor>
#include <QGraphicsRectItem>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>

class QGraphicsTextItem;
class QGraphicsScene;

namespace VsrClient {
class Entity;
class GenericEntity;
}

namespace Cpn {

class EntityInfosGraphics;
class LibrSvgItem;
class TopologyScene;
class TopologyViewArea;
class WireGraphics;

class EntityGraphics : public GraphicsItem, public QGraphicsRectItem
{
    Q_OBJECT

public:
    // Sides of the item where wires attach.
    enum Side { Top = 1, Bottom = 2, Left = 3, Right = 4 };

    // Custom graphic sizes are clamped into this range before rendering.
    static constexpr int MinGraphicSize = 1;
    static constexpr int MaxGraphicSize = 4096;

    // Fully qualified types: the factory calls it through the meta-object.
    Q_INVOKABLE EntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                               Cpn::TopologyViewArea *viewArea, QGraphicsItem *parent = nullptr);
    ~EntityGraphics() override;

    // The item of the entity's kind (by its entry's Slice type id), already
    // in its scene; null for a null entity, a wire or an unknown kind.
    static EntityGraphics *createEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                                                Cpn::TopologyViewArea *viewArea, QGraphicsItem *parent);

    // The point moved so that rect, placed there, stays inside the scene
    // rectangle; unchanged without a scene.
    static QPointF clampToScene(const QPointF &point, const QRectF &rect, const QGraphicsScene *scene);

    // GraphicsItem
    void updateToolTip() override;
    qlonglong entityId() const override;
    void addToScene() override;
    QList<EntityActionHandler *> contextMenuActions(bool flag) override;
    void showProperties(QWidget *parent) override;

    // QGraphicsItem
    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    VsrClient::Entity *entity() const;
    TopologyViewArea *viewArea() const;

    // Icons around the graphic, by key.
    virtual qlonglong addIcon(QGraphicsItem *icon);
    virtual void removeIcon(qlonglong key);
    virtual void clearIcons();
    virtual QGraphicsItem *icon(qlonglong key) const;
    QList<qlonglong> iconKeys() const;
    void layoutIcons();

    // Graphics.
    virtual void setDefaultGraphic();
    virtual void setGraphicPath(const QString &path);
    virtual void applyGraphic(const QString &key);
    void loadGraphic();
    void refreshGraphic();
    QString defaultGraphicPath() const;
    QString customGraphicKey() const;
    LibrSvgItem *graphicItem() const;
    EntityInfosGraphics *infos() const;
    QGraphicsItem *statusItem() const;
    QGraphicsTextItem *nodeLabel() const;

    // State graphic and labels.
    virtual void setStatus(int status);
    virtual void updateInfos();
    virtual void updateNodeLabel();
    void updateLabelColour();
    void updateLabelVisibility();
    QColor labelColour() const;
    bool statusIconVisible() const;
    void setInfosVisible(bool visible);
    void setUsbActive(bool active);
    void updateImmutableIcon();
    void updateRemoteDisplayIcon();
    // Starts renaming the entity in place.
    void editName();

    // Position and layouts.
    virtual void moveTo(const QPoint &point, bool sendLayout);
    virtual void moveTo(int x, int y, bool sendLayout);
    // Emits layoutChanged when the layout built now differs from the last
    // one built or emitted.
    void sendLayoutIfChanged();
    Vsr::EntityLayoutPtr buildLayout() const;
    Vsr::EntityLayoutPtr storedLayout() const;

    // Highlight while a wire end is dragged over the item: 0 none, 1 the
    // entity has a free plug, 3 it has none.
    void setDropState(int state);
    int dropState() const;

    // Wires whose entry change from the properties dialog is pending: an
    // unplug of one of them moves its loose end off the item.
    bool takePendingUnplug(qlonglong wireId);

    // Wire attachment.
    void addWire(WireGraphics *wire, int side);
    void removeWire(WireGraphics *wire);
    bool setWireSide(WireGraphics *wire, int side);
    int sideOf(WireGraphics *wire) const;
    // The wires of a side; side 0 gives all of them.
    QList<WireGraphics *> wires(int side = 0) const;
    void updateWires(int side, WireGraphics *except);
    void updateAllWires();
    void sortWires(int side);
    void placeWires(int side);
    // Enlarges the loose wire ends under the item while it is dragged;
    // released shrinks them back.
    void highlightFreeWireEnds(bool released);

    // Layout fields compared one by one.
    static bool sameLayout(const Vsr::EntityLayoutPtr &a, const Vsr::EntityLayoutPtr &b);
    // The SVG document with the width and height an entry asks for, each
    // clamped into MinGraphicSize..MaxGraphicSize.
    static QByteArray sizedGraphic(const QByteArray &content, int width, int height);

Q_SIGNALS:
    void layoutChanged(Vsr::EntityLayoutPtr layout);

public Q_SLOTS:
    void setLabelsDisplayedByDefault(bool labelsDisplayedByDefault);
    void setStatusIconVisibility(bool visible);
    void setStatusIconVisibility();
    void _layoutChangedSlot();
    void _entryChangedSlot();
    void _statusChangedSlot(VsrClient::GenericEntity *entity);
    void _refreshedSlot();
    void _updateCaptureIcon();
    void _entityDestroyedSlot();

protected:
    // A small icon of the ring showing an address or a peer; the text is
    // shown as it stands in its tool tip.
    qlonglong addCommunicatingIcon(const QString &toolTip);

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    VsrClient::Entity *m_entity;
    TopologyScene *m_scene;
    TopologyViewArea *m_viewArea;

private:
    QPointF snapped(const QPointF &proposed) const;

    QHash<int, QList<WireGraphics *>> m_wiresBySide;
    Vsr::EntityLayoutPtr m_storedLayout;
    LibrSvgItem *m_graphicItem = nullptr;
    QGraphicsTextItem *m_nodeLabel = nullptr;
    QGraphicsItem *m_statusItem = nullptr;
    bool m_statusIconVisible = true;
    QMap<qlonglong, QGraphicsItem *> m_icons;
    qlonglong m_nextIconKey = 0;
    int m_dropState = 0;
    QColor m_labelColour;
    QString m_defaultGraphicPath;
    QString m_customGraphicKey;
    int m_graphicWidth = 0;
    int m_graphicHeight = 0;
    bool m_labelsDisplayedByDefault = false;
    QList<qlonglong> m_pendingUnplugWires;
    EntityInfosGraphics *m_infos = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTITYGRAPHICS_H
