#ifndef CPN_LIBRSVGITEM_H
#define CPN_LIBRSVGITEM_H

// A scene item showing one SVG graphic through a shared renderer, rendered
// at the resolution of the view's current zoom. The renderer is not owned.

#include <QGraphicsItem>

namespace Cpn {

class LibrSvgRenderer;

class LibrSvgItem : public QGraphicsItem
{
public:
    // Takes the renderer cached for the path (made on first use).
    LibrSvgItem(const QString &path, QGraphicsItem *parent);
    // No renderer: the owner gives one with setRenderer.
    explicit LibrSvgItem(QGraphicsItem *parent);

    void setRenderer(LibrSvgRenderer *renderer);
    LibrSvgRenderer *renderer() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    LibrSvgRenderer *m_renderer = nullptr;
    QRectF m_bounds;
};

} // namespace Cpn

#endif // CPN_LIBRSVGITEM_H
