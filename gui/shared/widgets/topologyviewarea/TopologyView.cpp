#include "TopologyView.h"

#include "TopologyScene.h"

namespace Cpn
{

TopologyView::TopologyView(QWidget* parent)
    : ZoomingView(parent)
{
    init();
}

TopologyView::TopologyView(QGraphicsScene* scene, QWidget* parent)
    : ZoomingView(scene, parent)
{
    init();
}

TopologyView::~TopologyView() = default;

void TopologyView::init()
{
    auto* scene = new TopologyScene(0, 0, 500, 500, this);
    setScene(scene);
}

TopologyScene* TopologyView::topologyScene() const { return qobject_cast<TopologyScene*>(scene()); }
void TopologyView::setSceneRect(qreal x, qreal y, qreal w, qreal h, bool centre) { Q_UNUSED(centre); ZoomingView::setSceneRect(x, y, w, h); }
void TopologyView::setBackgroundImage(const QString& path) { m_backgroundImage = QPixmap(path); }
QPixmap TopologyView::backgroundImage() const { return m_backgroundImage; }
int TopologyView::insertMode() const { return m_insertMode; }
void TopologyView::setInsertMode(int mode) { m_insertMode = mode; }
void TopologyView::setDropsEnabled(bool enabled) { m_dropsEnabled = enabled; }
bool TopologyView::dropsEnabled() const { return m_dropsEnabled; }
QColor TopologyView::wireDefaultColor() const { return m_wireDefaultColor; }
void TopologyView::setWireDefaultColor(const QColor& color) { m_wireDefaultColor = color; }
void TopologyView::requestWire(const QPointF& from, const QPointF& to) { Q_EMIT requestWireEntityItem(from, to); }
void TopologyView::zoomToShow(const QRectF& rect) { Q_UNUSED(rect); }
bool TopologyView::isMovingEntities() const { return false; }
QStringList TopologyView::acceptedMimeTypes() { return QStringList(); }
bool TopologyView::acceptedFormat(const QMimeData* data, QString* matched) { Q_UNUSED(data); Q_UNUSED(matched); return false; }
QHash<qlonglong, QPoint> TopologyView::placeDroppedEntries(const QList<qlonglong>& ids, const QPoint& dropPoint) const { Q_UNUSED(ids); Q_UNUSED(dropPoint); return {}; }
void TopologyView::_checkDeleted(qlonglong id) { Q_UNUSED(id); }
void TopologyView::mousePressEvent(QMouseEvent* event) { ZoomingView::mousePressEvent(event); }
void TopologyView::mouseReleaseEvent(QMouseEvent* event) { ZoomingView::mouseReleaseEvent(event); }
void TopologyView::mouseMoveEvent(QMouseEvent* event) { ZoomingView::mouseMoveEvent(event); }
void TopologyView::wheelEvent(QWheelEvent* event) { ZoomingView::wheelEvent(event); }
void TopologyView::dragEnterEvent(QDragEnterEvent* event) { ZoomingView::dragEnterEvent(event); }
void TopologyView::dragMoveEvent(QDragMoveEvent* event) { ZoomingView::dragMoveEvent(event); }
void TopologyView::dropEvent(QDropEvent* event) { ZoomingView::dropEvent(event); }
void TopologyView::drawBackground(QPainter* painter, const QRectF& rect) { ZoomingView::drawBackground(painter, rect); }
void TopologyView::_reselectCtrlSet() {}

} // namespace Cpn
