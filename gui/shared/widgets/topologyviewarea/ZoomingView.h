// A graphics view with the editor's navigation: a zoom held as a whole
// percentage that moves in steps of 25 between a minimum and a maximum,
// wheel zoom about the point under the cursor, panning by dragging the
// right button on empty background, a centre always pulled back inside the
// scene rectangle, and a background that can outline the scene rectangle
// and show a grid of dots.
#ifndef CPN_ZOOMINGVIEW_H
#define CPN_ZOOMINGVIEW_H

#include <QGraphicsView>
#include <QPoint>
#include <QPointF>

namespace Cpn
{

class ZoomingView : public QGraphicsView
{
    Q_OBJECT

public:
    static const int ZoomStep = 25;
    static const int GridSpacing = 128;

    explicit ZoomingView(QWidget* parent = nullptr);
    ZoomingView(QGraphicsScene* scene, QWidget* parent = nullptr);

    // Render hints, anchor and mouse tracking, and every member back to its
    // initial value (zoom 100 between 25 and 200, no border, no grid).
    void init();
    void setScene(QGraphicsScene* scene);

    void setGridVisible(bool visible);
    bool isGridVisible() const;
    void setSceneBorderVisible(bool visible);
    bool isSceneBorderVisible() const;
    // The limits only; the current zoom is not clamped.
    void setMinimumZoom(int percent);
    void setMaximumZoom(int percent);
    int minimumZoom() const;
    int maximumZoom() const;
    int zoomValue() const;

    // Centres the view on the point, pulled in so that the view shows no
    // more outside the scene rectangle than it must.
    void setCenter(const QPointF& centre);
    QPointF center() const;
    void moveCenterBy(const QPointF& delta);
    // One step of a right-button pan, when one is in progress.
    void pan(QMouseEvent* event);
    bool isPanning() const;
    // The one place where the scale changes; keeps centerPos (when not the
    // null point) under the same pixel.
    void applyZoom(int percent, const QPointF& centerPos);

Q_SIGNALS:
    void zoomValueChanged(int value);
    void viewPainted();

public Q_SLOTS:
    void zoomOut(QPointF centerPos = QPointF());
    void zoomIn(QPointF centerPos = QPointF());
    // A value within the limits and other than the current one.
    void setZoomValue(int zoomValue);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QPoint m_panOrigin;
    QPointF m_center;
    bool m_sceneBorderVisible = false;
    int m_zoom = 100;
    int m_minimumZoom = 25;
    int m_maximumZoom = 200;
    bool m_gridVisible = false;
};

} // namespace Cpn

#endif // CPN_ZOOMINGVIEW_H
