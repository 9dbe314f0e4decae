// The zooming view's steps and limits, its wheel, the clamped centre, the
// grid and border it draws, and the preview that follows it.
#include <ZoomPreviewView.h>
#include <ZoomingView.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using Cpn::ZoomingView;

namespace
{

// Opens the protected background drawing to the test.
class PaintableView : public ZoomingView
{
public:
    using ZoomingView::ZoomingView;
    // Passes the whole scene rectangle as the exposed area and leaves the painter untransformed,
    // so one scene unit lands on one image pixel and pixel coordinates can be read as scene
    // coordinates.
    void paintBackground(QPainter* painter) { drawBackground(painter, sceneRect()); }
};

// Takes the first argument of each recorded emission in order, so one comparison covers the
// values, their order and their number. The spied signal must have at least one argument.
QList<int> emitted(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values.append(arguments.first().toInt());
    return values;
}

// Delivers the event synchronously to the viewport, which is where a scroll area receives its
// wheel input, so the zoom value can be read as soon as this returns.
void sendWheel(QGraphicsView* view, int delta)
{
    const QPointF position(view->viewport()->rect().center());
    // The pixel delta stays null and only the vertical angle delta carries the movement; 120 is
    // one notch of an ordinary wheel.
    QWheelEvent event(position, view->viewport()->mapToGlobal(position.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}

} // namespace

// Each test builds its own scene and view, so none depends on a zoom value or centre left by
// another.
class TestZoomingView : public QObject
{
    Q_OBJECT

private slots:
    void zoomSteps_data();
    void zoomSteps();
    void wheelZoomsAboutTheCursor();
    void centreStaysInsideTheScene();
    void gridAndBorder();
    void previewFollowsTheLinkedView();
};

// A step is "in", "out" or "set N". The expected list holds the values signalled, which can be
// fewer than the steps, because a step that changes nothing is silent.
void TestZoomingView::zoomSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("final");

    // From the initial 100, four steps reach 200; the fifth is refused and emits nothing, hence
    // four values for five steps.
    QTest::newRow("five zoom-ins stop at 200") << QStringList{"in", "in", "in", "in", "in"}
                                                << QList<int>{125, 150, 175, 200} << 200;
    QTest::newRow("eight zoom-outs from 200 stop at 25")
        << QStringList{"set 200", "out", "out", "out", "out", "out", "out", "out", "out"}
        << QList<int>{200, 175, 150, 125, 100, 75, 50, 25} << 25;
    // The limit is tested on the value before the step: 190 is below 200, so one step to 215 is
    // allowed. At 215 the next one is refused, and zooming out returns to 190.
    QTest::newRow("190 steps past the maximum once") << QStringList{"set 190", "in", "in", "out"}
                                                      << QList<int>{190, 215, 190} << 190;
    // 20 and 250 lie outside the limits of 25 and 200, and 100 is already set, so the signal stays
    // silent for all three.
    QTest::newRow("values out of range and the current one change nothing")
        << QStringList{"set 20", "set 250", "set 100"} << QList<int>{} << 100;
    // Steps are added to the current value and not snapped to multiples of 25, so 30 becomes 55.
    QTest::newRow("any whole value in range, then steps of 25") << QStringList{"set 30", "in"}
                                                                 << QList<int>{30, 55} << 55;
}

void TestZoomingView::zoomSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, expected);
    QFETCH(int, final);

    QGraphicsScene scene(0, 0, 1000, 1000);
    ZoomingView view(&scene);
    view.resize(300, 300);
    QSignalSpy spy(&view, &ZoomingView::zoomValueChanged);
    for (const QString& step : steps) {
        if (step == QLatin1String("in"))
            view.zoomIn();
        else if (step == QLatin1String("out"))
            view.zoomOut();
        else
            view.setZoomValue(step.mid(4).toInt());
    }
    QCOMPARE(emitted(spy), expected);
    QCOMPARE(view.zoomValue(), final);
    // The scale follows the percentage.
    QVERIFY(qAbs(view.transform().m11() - final / 100.0) < 1e-9);
}

void TestZoomingView::wheelZoomsAboutTheCursor()
{
    // The scene is far larger than the 400 by 300 view, which gives the scroll bars room to move
    // when the zoom shifts the visible part.
    QGraphicsScene scene(0, 0, 2000, 2000);
    ZoomingView view(&scene);
    view.setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &ZoomingView::zoomValueChanged);

    const QPoint cursor = view.viewport()->rect().center();
    const QPointF before = view.mapToScene(cursor);
    sendWheel(&view, 120);
    QCOMPARE(view.zoomValue(), 125);
    // The scene point under the cursor stays under it.
    const QPointF after = view.mapToScene(cursor);
    // Scroll positions are whole pixels, so the point can move by a rounding error; at 125 percent
    // one pixel is 0.8 scene units.
    QVERIFY2(QLineF(before, after).length() < 2.0, qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                                                                   .arg(before.x())
                                                                   .arg(before.y())
                                                                   .arg(after.x())
                                                                   .arg(after.y())));
    // No delta at all zooms out.
    sendWheel(&view, 0);
    sendWheel(&view, -120);
    // The zero delta accounts for the step from 125 to 100, the negative one for the step to 75.
    QCOMPARE(emitted(spy), (QList<int>{125, 100, 75}));
}

void TestZoomingView::centreStaysInsideTheScene()
{
    QGraphicsScene scene(0, 0, 1000, 1000);
    ZoomingView view(&scene);
    // Without scroll bars and frame the viewport is exactly 200 by 200, so the visible edges can
    // be compared with the scene's edges.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameStyle(0);
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The point lies far to the right of and above the scene. Clamping has to stop where the
    // visible right edge meets 1000 and the top meets 0, a centre near (900, 100).
    view.setCenter(QPointF(5000, -5000));
    const QRectF visible = view.mapToScene(view.viewport()->rect()).boundingRect();
    QVERIFY2(qAbs(visible.right() - 1000) <= 2 && qAbs(visible.top()) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(visible.right()).arg(visible.top())));

    // With the whole scene in sight, its centre wins whatever the point.
    scene.setSceneRect(0, 0, 600, 600);
    // At 25 percent the 200 pixels span 800 units, more than the 600 of the scene, so there is
    // nothing left to scroll.
    view.setZoomValue(25);
    view.setCenter(QPointF(-300, 900));
    QCOMPARE(view.center(), QPointF(300, 300));
}

void TestZoomingView::gridAndBorder()
{
    QGraphicsScene scene(0, 0, 500, 500);
    PaintableView view(&scene);
    // Two pixels more than the scene leave room for the border at 500 and for a light column at
    // 501 beyond it.
    QImage image(502, 502, QImage::Format_ARGB32);
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        view.paintBackground(&painter);
    };
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };

    // Neither border nor grid is drawn until it is switched on.
    paint();
    QVERIFY(!dark(0, 250));
    QVERIFY(!dark(128, 128));

    view.setSceneBorderVisible(true);
    view.setGridVisible(true);
    paint();
    // The outline of QRect(0, 0, 500, 500).
    QVERIFY(dark(0, 250));
    // A one pixel pen outlines a rectangle at x plus width, so the right edge is at 500 and not at
    // 499.
    QVERIFY(dark(500, 250));
    QVERIFY(dark(250, 0));
    QVERIFY(dark(250, 500));
    QVERIFY(!dark(501, 250));
    // Nine dots, every 128 units; none on the border.
    int dots = 0;
    // Counts a dot by its top left pixel, dark with light neighbours to the left and above, so a
    // dot of several pixels counts once. Starting at 2 and ending before 498 keeps the border out.
    for (int y = 2; y < 498; ++y) {
        for (int x = 2; x < 498; ++x) {
            if (dark(x, y) && !dark(x - 1, y) && !dark(x, y - 1))
                ++dots;
        }
    }
    QCOMPARE(dots, 9);
    for (const int x : {128, 256, 384}) {
        for (const int y : {128, 256, 384})
            QVERIFY2(dark(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    // Halfway between two dots the background is light, so the grid consists of dots and not of
    // lines.
    QVERIFY(!dark(192, 128));
}

void TestZoomingView::previewFollowsTheLinkedView()
{
    QGraphicsScene scene(0, 0, 1000, 1000);
    ZoomingView view(&scene);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameStyle(0);
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    Cpn::ZoomPreviewView preview;
    preview.setLinkedView(&view);
    QCOMPARE(preview.scene(), view.scene());
    // The scene fits in 125 x 125.
    QVERIFY2(qAbs(preview.transform().m11() - 0.125) < 1e-9, qPrintable(QString::number(preview.transform().m11())));

    view.setCenter(QPointF(0, 0));
    // repaint() paints at once instead of queueing an update, so the preview is read after the
    // view has painted at its new centre.
    view.viewport()->repaint();
    QRectF shown = preview.visibleRect();
    QCOMPARE(shown.x(), 0.0);
    QCOMPARE(shown.y(), 0.0);
    // At 100 percent the 200 pixel viewport shows about 200 units; the extra half unit absorbs
    // rounding.
    QVERIFY(shown.width() <= 200.5 && shown.height() <= 200.5);

    // A click in the preview moves the linked view there.
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QPoint target = preview.mapFromScene(QPointF(500, 500));
    QTest::mouseClick(preview.viewport(), Qt::LeftButton, Qt::NoModifier, target);
    const QPointF centre = view.mapToScene(view.viewport()->rect().center());
    // One preview pixel covers 8 scene units at a scale of 0.125, so a click can't hit the point
    // more exactly than that.
    QVERIFY2(QLineF(centre, QPointF(500, 500)).length() < 10,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));

    // A bigger scene refits the preview.
    scene.setSceneRect(0, 0, 2000, 1000);
    // The longer side decides: 125 / 2000 is 0.0625. No event loop runs in between, so the refit
    // has to happen within setSceneRect().
    QVERIFY(qAbs(preview.transform().m11() - 0.0625) < 1e-9);
}

QTEST_MAIN(TestZoomingView)
#include "tst_zoomingview.moc"
