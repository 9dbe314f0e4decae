// The editor area of one open topology: the topology view with its scene, a
// zoom preview and the content model of the side bar. It builds one scene
// item per entity and per wire once the topology's content has loaded, keeps
// them current from the topology's signals, sends the layouts changed on the
// items back to the platform, turns the view's gestures into creation and
// plugging requests, and offers the commands that the workspace runs on the
// current selection, printing and image export.
#ifndef CPN_TOPOLOGYVIEWAREA_H
#define CPN_TOPOLOGYVIEWAREA_H

#include "AvailableActions.h"

#include <common/layout.h>
#include <common/topology.h>

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGraphicsItem;
class QGraphicsScene;
class QMessageBox;

namespace Ui
{
class TopologyViewArea;
}

namespace VsrClient
{
class Entity;
class GenericEntity;
class Topology;
class TopologyEntry;
class WireEntity;
} // namespace VsrClient

namespace Cpn
{

class EntityActionDispatcher;
class EntityGraphics;
class TopologyContentModel;
class TopologyScene;
class TopologyView;
class WireGraphics;
class ZoomPreviewView;

class TopologyViewArea : public QWidget
{
    Q_OBJECT

public:
    TopologyViewArea(VsrClient::Topology* topology, QWidget* parent = nullptr);
    ~TopologyViewArea() override;

    // Null once the topology object is gone.
    VsrClient::Topology* topology() const;
    VsrClient::TopologyEntry* topologyEntry() const;
    TopologyView* view() const;
    TopologyScene* scene() const;
    TopologyContentModel* contentModel() const;
    ZoomPreviewView* zoomPreviewView() const;

    QHash<qlonglong, VsrClient::GenericEntity*> entities(bool withWires) const;
    QHash<qlonglong, EntityGraphics*> entityItems() const;
    QHash<qlonglong, WireGraphics*> wireItems() const;
    bool isEntitySelected(qlonglong id) const;

    void setZoomValue(int percent);
    void setInsertMode(int mode);
    int insertMode() const;
    void setWireDefaultColor(const QColor& color);
    void setGridShown(bool shown);
    bool isGridShown() const;
    // Always emits labelsDisplayedChanged.
    void setLabelsDisplayed(bool displayed);
    // For the creator, before any item exists: no signal.
    void initLabelsDisplayed(bool displayed);
    bool labelsDisplayed() const;
    void setStatusIconVisible(bool visible);
    bool isStatusIconVisible() const;
    void setSnapshotTransparentBackground(bool transparent);
    bool isSnapshotTransparentBackground() const;
    // Catalog entries whose entity was asked for and has not arrived yet.
    QList<qlonglong> pendingEntryIds() const;

    // Id -1 does nothing, 0 clears the selection.
    void setSelectedEntity(qlonglong id);
    void selectEntities(const QList<qlonglong>& ids);
    void centerOnEntity(qlonglong id);
    void selectAll();
    void showSelectedProperties();
    void showItemProperties(qlonglong id);
    // The selected entities (wires too with withWires) and the selected
    // wires, in the scene's selection order.
    void collectSelection(QList<VsrClient::GenericEntity*>* entities, QList<VsrClient::WireEntity*>* wires,
                          bool withWires) const;
    QList<VsrClient::GenericEntity*> selectedEntities(bool withWires) const;
    // Topmost first.
    QList<EntityGraphics*> entityItemsAt(const QPointF& scenePoint) const;
    // The item actions that every selected item offers, merged; the caller
    // makes the menu's actions from them.
    QList<EntityActionDispatcher*> selectionContextMenuActions(bool flag);
    void removeEntities(const QList<qlonglong>& ids);
    void clearUsbIndicator(qlonglong id);
    // Rejects the area's dialogs, unloads the topology's content and deletes
    // the area later.
    void closeArea();

    // Commands on the current selection; each does nothing when it is empty.
    void defineSelected(const QString& node);
    void startSelected();
    void shutdownSelected();
    void stopSelected();
    void undefineSelected();
    void pauseSelected();
    void saveSelected();
    void commitImmutableChangesSelected();
    void deleteSelectedItems();
    void setSelectedLabelMode(int mode);
    void openSelectedRemoteDisplays();
    void openRemoteDisplays(const QList<VsrClient::GenericEntity*>& entities);
    void displayCaptureJob();
    void showUsbRedirection();
    void showSnapshotManager();
    void showMemoryDumps();
    void showLoadBalancer();
    void createSnapshot();
    void defineSelectedByBehavior(int behavior);
    int selectedEntityFlags() const;
    AvailableActions availableActions() const;
    // Per node known to the platform: (some of the entities can be defined
    // there, all of them can).
    QMap<QString, QPair<bool, bool>> defineNodes(const QList<VsrClient::GenericEntity*>& entities) const;
    // The same over the given node names.
    static QMap<QString, QPair<bool, bool>> defineNodes(const QList<VsrClient::GenericEntity*>& entities,
                                                        const QStringList& nodeNames);

    // Printing and image export of the whole scene, the selection or the
    // visible part.
    void printTopology();
    void printSelection();
    void printView();
    void snapshotTopology();
    void snapshotSelection();
    void snapshotView();
    void printScene(QGraphicsScene* scene, const QRect& region, const QList<QGraphicsItem*>& hidden);
    // Writes the image file of the region; returns its path, empty when it
    // could not be written.
    QString _displaySnapshotDialog(QGraphicsScene* scene, const QRect& region, const QList<QGraphicsItem*>& hidden);
    QPixmap renderScene(int width, int height, QGraphicsScene* scene, const QRect& region,
                        const QList<QGraphicsItem*>& hidden, bool centre);
    // A PNG of the whole scene, stored with the saved topology.
    QByteArray thumbnail();
    QRect sceneRegion() const;
    QRect visibleSceneRegion() const;
    // The rectangle around the selected items, and the items to hide.
    QRect selectionRegion(QList<QGraphicsItem*>* hidden) const;

Q_SIGNALS:
    void contextMenuRequested(QPointF screenPos);
    void zoomValueChanged(int value);
    void topologyChanged(VsrClient::Topology* topology);
    void entityCreated(VsrClient::GenericEntity* entity);
    void entityChanged(VsrClient::GenericEntity* entity);
    void entityStatusUndefined(qlonglong entityID);
    void entityStatusStopped(qlonglong entityID);
    void entityRemoved(qlonglong entityID);
    void loadingEnded(qlonglong topologyId);
    void labelsDisplayedChanged(bool labelsDisplayed);
    void statusIconVisibilityChanged(bool visible);
    // Raised through the topology container, never by the area itself.
    void remoteDisplayOpened(qlonglong id);

public Q_SLOTS:
    void _topologyChangedSlot();
    void _topologyLayoutChangedSlot();
    void _topologyLayoutOptionsChangedSlot();
    void _entityCreatedSlot(VsrClient::Entity* entity);
    void _entityEntryChangedSlot(VsrClient::Entity* entity);
    void _entityStatusChangedSlot(VsrClient::Entity* entity);
    void _entityRefreshedSlot(VsrClient::Entity* entity);
    void _entityPluggedSlot(qlonglong entityId, qlonglong wireId);
    void _entityUnpluggedSlot(qlonglong entityId, qlonglong wireId, int wirePort);
    void _entityRemovedSlot(qlonglong entityId);
    void _wireRemovedSlot(qlonglong wireId);
    void _entityGraphicLayoutChangedSlot(Vsr::EntityLayoutPtr layout);
    void _wireGraphicLayoutChangedSlot(Vsr::WireLayoutPtr layout);
    void _requestEntitySlot(qlonglong entryID, QPoint scenePosition);
    void _requestWireEntitySlot(QPointF from, QPointF to);
    void _entityCreationFailedSlot(qlonglong entryID);
    void _wireCreationFailedSlot(qlonglong fromEntityId, int fromPort, qlonglong toEntityId, int toPort);
    void _computeAndDefineInfosSlot(Vsr::LongDefineInfoMap longDefineInfoMap);
    void _contentLoadedSlot();
    // A part of the content could not be loaded: the area says so without
    // waiting for an answer, and shows what did load.
    void _contentLoadFailedSlot(QString reason);
    // A request the user made on an entity was refused or failed: shown.
    void _entityRequestFailedSlot(VsrClient::GenericEntity* entity, QString message, QString reason);
    void wireCreatedSlot(VsrClient::WireEntity* wire);
    void _wirePluggingRequestedSlot(qlonglong entityId);
    void _wirePlugToEntityRequestedSlot(qlonglong wireId, int wirePort, qlonglong entityId);
    void _wireUnplugRequestedSlot(qlonglong wireId, int wirePort);
    // The platform's answer to an unplug asked from the wire's menu: the
    // freed end is moved off the entity, whether the unplug push came first
    // or not.
    void _wireUnpluggedSlot(const Vsr::TopologyLink& link);
    void _addWireToCatalogRequestedSlot(qlonglong wireId);
    void _usbDevicesResetSlot(qlonglong id, bool deviceConnected);

private:
    void _applyLayout(const Vsr::TopologyLayout& layout, bool centre);
    void _addEntityItem(VsrClient::Entity* entity);
    WireGraphics* _addWireItem(VsrClient::WireEntity* wire);
    void _restorePlugs(qlonglong wireId);
    void _moveWireEndOffEntity(const Vsr::TopologyLink& link, int noticedSide = -1);
    void _plugCompleted(const Vsr::TopologyLink& link);
    VsrClient::Entity* _entityAt(const QPointF& scenePoint) const;

    Ui::TopologyViewArea* m_ui = nullptr;
    VsrClient::Topology* m_topology = nullptr;
    QList<qlonglong> m_pendingEntryIds;
    bool m_labelsDisplayed = false;
    bool m_statusIconVisible = true;
    TopologyContentModel* m_contentModel = nullptr;
    QHash<qlonglong, EntityGraphics*> m_entityItems;
    QHash<qlonglong, WireGraphics*> m_wireItems;
    // The context of the items' reports to the two tables above: it goes
    // before them, so items deleted with the scene, after this object's
    // members, report to nothing.
    QObject m_itemTables;
    bool m_gridShown = false;
    ZoomPreviewView* m_previewView = nullptr;
    // The box that shows refused requests while it is open.
    QPointer<QMessageBox> m_requestFailureBox;
    bool m_snapshotTransparentBackground = false;
    // Per wire end ("wire id:port") being unplugged from the wire's menu, the
    // side of the entity it was drawn on when the request left.
    QHash<QString, int> m_unplugSides;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYVIEWAREA_H
