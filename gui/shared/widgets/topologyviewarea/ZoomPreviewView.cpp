#include "ZoomPreviewView.h"

#include "ZoomingView.h"

namespace Cpn
{

ZoomPreviewView::ZoomPreviewView(QWidget* parent)
    : QGraphicsView(parent)
{
}

void ZoomPreviewView::setLinkedView(ZoomingView* view) { m_linkedView = view; }
ZoomingView* ZoomPreviewView::linkedView() const { return m_linkedView; }
void ZoomPreviewView::setPreviewSize(int size, bool expand) { m_previewSize = size; m_expand = expand; }
QRectF ZoomPreviewView::visibleRect() const { return m_visibleRect; }
void ZoomPreviewView::_sceneRectChangedSlot(QRectF scRect) { Q_UNUSED(scRect); }
void ZoomPreviewView::_linkedViewRefreshedSlot() {}
void ZoomPreviewView::mousePressEvent(QMouseEvent* event) { QGraphicsView::mousePressEvent(event); }
void ZoomPreviewView::mouseMoveEvent(QMouseEvent* event) { QGraphicsView::mouseMoveEvent(event); }
void ZoomPreviewView::drawForeground(QPainter* painter, const QRectF& rect) { QGraphicsView::drawForeground(painter, rect); }
void ZoomPreviewView::_navigate(QMouseEvent* event) { Q_UNUSED(event); }

} // namespace Cpn
