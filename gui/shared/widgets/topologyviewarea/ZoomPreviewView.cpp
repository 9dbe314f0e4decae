/*
 * Shows the scene of a linked ZoomingView at a scale that fits the preview size and draws the
 * linked view's visible part on top. The linked view's viewPainted signal leads to a new visible
 * rectangle, and a changed scene rectangle leads to a new scale. In the other direction a left
 * click or drag is mapped to a scene point and given to the linked view as its new centre.
 */
#include "ZoomPreviewView.h"

#include "ZoomingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace Cpn
{

namespace
{

// Equal within a relative tolerance of 10^-12.
bool nearlyEqual(qreal a, qreal b)
{
    // The tolerance scales with the smaller value, so a zero equals nothing but another zero: 0
    // and 0.001 give 1000000000 <= 0, which is false.
    return qAbs(a - b) * 1000000000000.0 <= qMin(qAbs(a), qAbs(b));
}

} // namespace

ZoomPreviewView::ZoomPreviewView(QWidget* parent)
    : QGraphicsView(parent)
{
    setInteractive(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFrameShape(QFrame::NoFrame);
}

void ZoomPreviewView::setLinkedView(ZoomingView* view)
{
    if (view == m_linkedView)
        return;
    if (m_linkedView) {
        // The old view and its scene are separate senders, so both have to be cut off before the
        // new pair is connected.
        disconnect(m_linkedView, nullptr, this, nullptr);
        if (QGraphicsScene* oldScene = m_linkedView->scene())
            disconnect(oldScene, nullptr, this, nullptr);
    }
    QGraphicsScene* newScene = view ? view->scene() : nullptr;
    setScene(newScene);
    m_linkedView = view;
    if (view)
        connect(view, &ZoomingView::viewPainted, this, &ZoomPreviewView::_linkedViewRefreshedSlot);
    if (newScene) {
        connect(newScene, &QGraphicsScene::sceneRectChanged, this, &ZoomPreviewView::_sceneRectChangedSlot);
        _sceneRectChangedSlot(newScene->sceneRect());
    }
}

ZoomingView* ZoomPreviewView::linkedView() const
{
    return m_linkedView;
}

void ZoomPreviewView::setPreviewSize(int size, bool expand)
{
    m_previewSize = size;
    m_expand = expand;
    if (m_linkedView)
        _sceneRectChangedSlot(m_linkedView->sceneRect());
}

QRectF ZoomPreviewView::visibleRect() const
{
    return m_visibleRect;
}

void ZoomPreviewView::_sceneRectChangedSlot(QRectF scRect)
{
    // An empty scene rectangle has no scale: the preview keeps its own.
    if (scRect.width() <= 0 || scRect.height() <= 0)
        return;
    // With size 125 and a scene of 1000 x 500, sx is 0.125 and sy is 0.25. Fitting takes 0.125,
    // expanding takes 0.25 and gives 250 x 125.
    const qreal sx = m_previewSize / scRect.width();
    const qreal sy = m_previewSize / scRect.height();
    // scale() multiplies onto the present transform, so the previous scale has to go first.
    resetTransform();
    const qreal s = m_expand ? qMax(sx, sy) : qMin(sx, sy);
    scale(s, s);
    resize(sizeHint());
    _linkedViewRefreshedSlot();
    updateGeometry();
}

void ZoomPreviewView::_linkedViewRefreshedSlot()
{
    if (!m_linkedView)
        return;
    QWidget* port = m_linkedView->viewport();
    QRectF v = m_linkedView->mapToScene(port->geometry()).boundingRect();
    // The part left of 0 is cut off: x -50 with width 300 becomes x 0 with width 250.
    if (v.x() < 0) {
        v.setWidth(v.width() + v.x());
        v.moveLeft(0);
    }
    if (v.y() < 0) {
        v.setHeight(v.height() + v.y());
        v.moveTop(0);
    }
    const QRectF bounds = sceneRect();
    if (v.x() + v.width() > bounds.width())
        v.setWidth(bounds.width() - v.x());
    if (v.y() + v.height() > bounds.height())
        v.setHeight(bounds.height() - v.y());
    // The linked view signals at each of its paints. Without this return the preview would repaint
    // each time, even when nothing has moved.
    if (nearlyEqual(v.x(), m_visibleRect.x()) && nearlyEqual(v.y(), m_visibleRect.y())
        && nearlyEqual(v.width(), m_visibleRect.width()) && nearlyEqual(v.height(), m_visibleRect.height()))
        return;
    m_visibleRect = v;
    viewport()->update();
}

void ZoomPreviewView::_navigate(QMouseEvent* event)
{
    if (!scene() || !m_linkedView)
        return;
    m_linkedView->setCenter(mapToScene(event->localPos().toPoint()));
}

void ZoomPreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _navigate(event);
    QGraphicsView::mousePressEvent(event);
}

void ZoomPreviewView::mouseMoveEvent(QMouseEvent* event)
{
    // Compares the whole set of pressed buttons, so a drag with a second button held does not
    // navigate.
    if (event->buttons() == Qt::LeftButton)
        _navigate(event);
    QGraphicsView::mouseMoveEvent(event);
}

void ZoomPreviewView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    const QColor outline(252, 201, 1);
    QColor fill(outline);
    fill.setAlpha(80);
    painter->save();
    painter->setPen(outline);
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    painter->drawRect(m_visibleRect);
    painter->restore();
}

} // namespace Cpn
