/*
 * Adapts a LibrSvgRenderer to Qt's icon interface. Each engine owns one renderer, and pixmap()
 * draws through paint() before fading the result when the icon is disabled.
 */
#include "LibrsvgIconEngine.h"

#include "LibrSvgRenderer.h"

#include <QPainter>
#include <QPixmap>

namespace Cpn {

LibrsvgIconEngine::LibrsvgIconEngine(const QString &fileName)
    : m_fileName(fileName)
    , m_renderer(new LibrSvgRenderer(fileName))
{
}

LibrsvgIconEngine::~LibrsvgIconEngine()
{
    delete m_renderer;
}

void LibrsvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    painter->save();
    // With false the image lands at the corner of rect and the painter's scale is left alone.
    m_renderer->render(painter, m_renderer->viewBox(), QRectF(rect), false);
    painter->restore();
}

QPixmap LibrsvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    LibrsvgIconEngine::paint(&painter, pixmap.rect(), mode, state);
    if (mode == QIcon::Disabled) {
        // Keeps the colours and multiplies every alpha by 100/255.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // An opaque pixel ends with alpha 100, and a transparent one stays transparent.
        painter.fillRect(pixmap.rect(), QColor(0, 0, 0, 100));
    }
    painter.end();
    return pixmap;
}

QIconEngine *LibrsvgIconEngine::clone() const
{
    // The copy parses the file again, because each engine deletes its own renderer.
    return new LibrsvgIconEngine(m_fileName);
}

} // namespace Cpn
