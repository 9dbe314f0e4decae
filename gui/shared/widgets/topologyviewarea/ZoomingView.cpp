/*
 * Keeps the zoom as a percentage and the centre as a scene point beside the transform and scroll
 * bars of QGraphicsView. Zoom changes, whether from the wheel, a step or a set value, end in
 * applyZoom(), which scales by the ratio of new to old percentage and then signals the value.
 * Panning and recentring end in setCenter(), which limits the point and stores it. A right-button
 * pan runs from press through move to release, with m_panOrigin as its state. Each paint is
 * announced by viewPainted() before the drawing starts.
 */
#include "ZoomingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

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

void ZoomingView::init()
{
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    m_panOrigin = QPoint();
    m_center = QPointF();
    m_sceneBorderVisible = false;
    m_zoom = 100;
    m_minimumZoom = 25;
    m_maximumZoom = 200;
    m_gridVisible = false;
}

void ZoomingView::setScene(QGraphicsScene* scene)
{
    QGraphicsView::setScene(scene);
}

void ZoomingView::setGridVisible(bool visible)
{
    m_gridVisible = visible;
    // Border and grid are painted in drawBackground(). If the view caches its background, a plain
    // update would show the old picture again.
    resetCachedContent();
    viewport()->update();
}

bool ZoomingView::isGridVisible() const
{
    return m_gridVisible;
}

void ZoomingView::setSceneBorderVisible(bool visible)
{
    // Without a scene the request is dropped and the flag keeps its value, unlike
    // setGridVisible().
    if (!scene() || visible == m_sceneBorderVisible)
        return;
    m_sceneBorderVisible = visible;
    resetCachedContent();
    viewport()->update();
}

bool ZoomingView::isSceneBorderVisible() const
{
    return m_sceneBorderVisible;
}

void ZoomingView::setMinimumZoom(int percent)
{
    m_minimumZoom = percent;
}

void ZoomingView::setMaximumZoom(int percent)
{
    m_maximumZoom = percent;
}

int ZoomingView::minimumZoom() const
{
    return m_minimumZoom;
}

int ZoomingView::maximumZoom() const
{
    return m_maximumZoom;
}

int ZoomingView::zoomValue() const
{
    return m_zoom;
}

void ZoomingView::zoomIn(QPointF centerPos)
{
    // Not clamped: from 190 one step gives 215.
    if (m_zoom < m_maximumZoom)
        applyZoom(m_zoom + ZoomStep, centerPos);
}

void ZoomingView::zoomOut(QPointF centerPos)
{
    // The limit is checked before the step and the result is not clamped: 50 gives 25, while 30
    // gives 5.
    if (m_zoom > m_minimumZoom)
        applyZoom(m_zoom - ZoomStep, centerPos);
}

void ZoomingView::setZoomValue(int zoomValue)
{
    // Values outside the limits are ignored, not pulled in. An unchanged value sends no signal,
    // which ends the round trip when a control sends back the value it was just given.
    if (zoomValue == m_zoom || zoomValue < m_minimumZoom || zoomValue > m_maximumZoom)
        return;
    applyZoom(zoomValue, QPointF());
}

void ZoomingView::applyZoom(int percent, const QPointF& centerPos)
{
    // Scene points of the viewport: the scroll bars and frame lie outside it.
    const QPointF oldCentre = mapToScene(viewport()->rect().center());
    // scale() is relative to the present transform: going from 100 to 125 needs 1.25, going on
    // from 125 to 150 needs 1.2. m_zoom must therefore keep the old value until this is computed.
    const double s = double(percent) / double(m_zoom);
    scale(s, s);
    if (transformationAnchor() == QGraphicsView::AnchorUnderMouse && !centerPos.isNull()) {
        // With the old centre at x 500, the point at x 300 and s 1.25, the new centre is 200 /
        // 1.25 + 300 = 460. The point is then 160 scene units left of the centre, as many pixels
        // as the 200 units were before.
        setCenter(QPointF((oldCentre.x() - centerPos.x()) / s + centerPos.x(),
                          (oldCentre.y() - centerPos.y()) / s + centerPos.y()));
    }
    m_zoom = percent;
    Q_EMIT zoomValueChanged(percent);
}

void ZoomingView::setCenter(const QPointF& centre)
{
    if (!scene())
        return;
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    const QRectF bounds = sceneRect();
    // The range of centres that keep the view inside the scene. For a scene of 1000 x 800 at 0,0
    // and a visible part of 400 x 300, x may run from 200 to 800 and y from 150 to 650.
    const QRectF allowed(bounds.x() + visible.width() / 2, bounds.y() + visible.height() / 2,
                         bounds.width() - visible.width(), bounds.height() - visible.height());
    QPointF c = centre;
    if (allowed.contains(centre)) {
        c = centre;
    } else if (visible.contains(bounds)) {
        c = bounds.center();
    } else {
        const qreal right = allowed.x() + allowed.width();
        const qreal bottom = allowed.y() + allowed.height();
        if (c.x() > right)
            c.setX(right);
        else if (c.x() < allowed.x())
            c.setX(allowed.x());
        if (c.y() > bottom)
            c.setY(bottom);
        else if (c.y() < allowed.y())
            c.setY(allowed.y());
    }
    // Stored as requested after limiting, in floating point. moveCenterBy() and pan() add to this
    // value and not to one read back from the whole-pixel scroll bars.
    m_center = c;
    centerOn(c);
}

QPointF ZoomingView::center() const
{
    return m_center;
}

void ZoomingView::moveCenterBy(const QPointF& delta)
{
    setCenter(m_center + delta);
}

bool ZoomingView::isPanning() const
{
    return !m_panOrigin.isNull();
}

void ZoomingView::pan(QMouseEvent* event)
{
    if (!isPanning())
        return;
    const QPoint position = event->localPos().toPoint();
    // Both pixels are mapped before the view moves, so their difference is the drag in scene
    // units. The centre moves against the drag, which keeps the grabbed scene point under the
    // cursor until a limit is reached.
    const QPointF current = mapToScene(position);
    const QPointF previous = mapToScene(m_panOrigin);
    m_panOrigin = position;
    setCenter(m_center + (previous - current));
}

void ZoomingView::mousePressEvent(QMouseEvent* event)
{
    if (!scene())
        return;
    const QPoint position = event->localPos().toPoint();
    // A right press on an item goes on to the base class, so the item can handle it.
    if (event->button() == Qt::RightButton && !itemAt(position)) {
        m_panOrigin = position;
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void ZoomingView::mouseMoveEvent(QMouseEvent* event)
{
    if (!scene())
        return;
    QGraphicsView::mouseMoveEvent(event);
    pan(event);
}

void ZoomingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!scene())
        return;
    setCursor(Qt::ArrowCursor);
    // The null point stands for no pan, and releasing whichever button ends it.
    m_panOrigin = QPoint();
    QGraphicsView::mouseReleaseEvent(event);
}

void ZoomingView::wheelEvent(QWheelEvent* event)
{
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    if (event->angleDelta().y() > 0)
        zoomIn(scenePoint);
    else
        zoomOut(scenePoint);
    event->accept();
}

void ZoomingView::paintEvent(QPaintEvent* event)
{
    Q_EMIT viewPainted();
    QGraphicsView::paintEvent(event);
}

void ZoomingView::drawBackground(QPainter* painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    if (!scene())
        return;
    const QRect r = sceneRect().toRect();
    if (m_sceneBorderVisible)
        painter->drawRect(r);
    if (m_gridVisible) {
        painter->save();
        QPen pen = painter->pen();
        pen.setWidth(3);
        painter->setPen(pen);
        // The dots start one spacing inside the edge. A scene from 0 to 512 has r.right() 511, so
        // x takes 128, 256 and 384.
        for (int x = r.left() + GridSpacing; x < r.right(); x += GridSpacing) {
            for (int y = r.top() + GridSpacing; y < r.bottom(); y += GridSpacing)
                painter->drawPoint(x, y);
        }
        painter->restore();
    }
}

} // namespace Cpn
