#include "LibrSvgItem.h"

#include "LibrSvgRenderer.h"
#include "ResourceCache.h"

#include <QPainter>

namespace Cpn {

LibrSvgItem::LibrSvgItem(const QString &path, QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    cacheSvgRenderer(path);
    setRenderer(svgRenderer(path));
}

LibrSvgItem::LibrSvgItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_bounds(0, 0, 0, 0)
{
}

void LibrSvgItem::setRenderer(LibrSvgRenderer *renderer)
{
    prepareGeometryChange();
    m_renderer = renderer;
    m_bounds = renderer ? renderer->viewBox() : QRectF(0, 0, 0, 0);
}

LibrSvgRenderer *LibrSvgItem::renderer() const
{
    return m_renderer;
}

QRectF LibrSvgItem::boundingRect() const
{
    return m_bounds;
}

void LibrSvgItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_renderer)
        return;
    painter->save();
    // The bounds in device pixels at the current zoom: the graphic is
    // rasterised at that size and drawn one to one.
    const QRectF target = painter->worldTransform().map(QPolygonF(m_bounds)).boundingRect();
    m_renderer->render(painter, m_bounds, target, true);
    painter->restore();
}

} // namespace Cpn
