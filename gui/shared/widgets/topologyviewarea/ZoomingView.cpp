#include "ZoomingView.h"

namespace Cpn
{

ZoomingView::ZoomingView(QWidget* parent)
    : QGraphicsView(parent)
{
    init();
}

ZoomingView::ZoomingView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    init();
}

void ZoomingView::init() {}
void ZoomingView::setScene(QGraphicsScene* scene) { QGraphicsView::setScene(scene); }
void ZoomingView::setGridVisible(bool visible) { m_gridVisible = visible; }
bool ZoomingView::isGridVisible() const { return m_gridVisible; }
void ZoomingView::setSceneBorderVisible(bool visible) { m_sceneBorderVisible = visible; }
bool ZoomingView::isSceneBorderVisible() const { return m_sceneBorderVisible; }
void ZoomingView::setMinimumZoom(int percent) { m_minimumZoom = percent; }
void ZoomingView::setMaximumZoom(int percent) { m_maximumZoom = percent; }
int ZoomingView::minimumZoom() const { return m_minimumZoom; }
int ZoomingView::maximumZoom() const { return m_maximumZoom; }
int ZoomingView::zoomValue() const { return m_zoom; }
void ZoomingView::setCenter(const QPointF& centre) { m_center = centre; }
QPointF ZoomingView::center() const { return m_center; }
void ZoomingView::moveCenterBy(const QPointF& delta) { setCenter(m_center + delta); }
void ZoomingView::pan(QMouseEvent* event) { Q_UNUSED(event); }
bool ZoomingView::isPanning() const { return !m_panOrigin.isNull(); }
void ZoomingView::applyZoom(int percent, const QPointF& centerPos) { Q_UNUSED(centerPos); m_zoom = percent; }
void ZoomingView::zoomOut(QPointF centerPos) { Q_UNUSED(centerPos); }
void ZoomingView::zoomIn(QPointF centerPos) { Q_UNUSED(centerPos); }
void ZoomingView::setZoomValue(int zoomValue) { Q_UNUSED(zoomValue); }
void ZoomingView::mousePressEvent(QMouseEvent* event) { QGraphicsView::mousePressEvent(event); }
void ZoomingView::mouseReleaseEvent(QMouseEvent* event) { QGraphicsView::mouseReleaseEvent(event); }
void ZoomingView::mouseMoveEvent(QMouseEvent* event) { QGraphicsView::mouseMoveEvent(event); }
void ZoomingView::wheelEvent(QWheelEvent* event) { QGraphicsView::wheelEvent(event); }
void ZoomingView::paintEvent(QPaintEvent* event) { QGraphicsView::paintEvent(event); }
void ZoomingView::drawBackground(QPainter* painter, const QRectF& rect) { QGraphicsView::drawBackground(painter, rect); }

} // namespace Cpn
