// A small overview of the scene of one zooming view: the whole scene scaled
// down, the part the linked view shows marked by a translucent yellow
// rectangle, and a click or a left drag that moves the linked view there.
#ifndef CPN_ZOOMPREVIEWVIEW_H
#define CPN_ZOOMPREVIEWVIEW_H

#include <QGraphicsView>
#include <QPointer>
#include <QRectF>

namespace Cpn
{

class ZoomingView;

class ZoomPreviewView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit ZoomPreviewView(QWidget* parent = nullptr);

    // Shows the view's scene and follows the view's repaints and the
    // scene's rectangle.
    void setLinkedView(ZoomingView* view);
    ZoomingView* linkedView() const;
    // The scene fits in size x size, or with expand its shorter side fills
    // size.
    void setPreviewSize(int size, bool expand);
    // The part of the scene that the linked view shows, clipped to the
    // scene.
    QRectF visibleRect() const;

protected Q_SLOTS:
    virtual void _sceneRectChangedSlot(QRectF scRect);
    virtual void _linkedViewRefreshedSlot();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void _navigate(QMouseEvent* event);

    QPointer<ZoomingView> m_linkedView;
    QRectF m_visibleRect;
    int m_previewSize = 125;
    bool m_expand = false;
};

} // namespace Cpn

#endif // CPN_ZOOMPREVIEWVIEW_H
