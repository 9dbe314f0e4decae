// The topology editor at 2,000 entities and 4,000 wires, built in memory.
// Reports, each beside a baseline measured in the same run (a scene of as
// many plain QGraphicsRectItem and QGraphicsLineItem):
//  1. building the scene from the loaded content;
//  2. one full repaint of the view at 100 % and at 25 %, and whether it fits
//     in one 60 Hz frame;
//  3. dragging 400 selected entities: the layouts sent while the mouse moves
//     (none expected) and at the release (one per entity);
//  4. after zooming through every step, what the SVG renderers' image caches
//     hold, against their bound.
// It asserts nothing; run it offscreen (QT_QPA_PLATFORM=offscreen).
#include <EntityGraphics.h>
#include <LibrSvgItem.h>
#include <LibrSvgRenderer.h>
#include <OfflineTopology.h>
#include <TopologyScene.h>
#include <TopologyView.h>
#include <TopologyViewArea.h>

#include <libvsrclient/entity/Entity.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPixmap>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

// EntityCount must be a multiple of Columns. The 40 rows are then full, and the wrap-around in
// wirePairs stays inside the grid and keeps the column.
const int EntityCount = 2000;
const int Columns = 50;
const int Spacing = 160;
const double FrameMs = 1000.0 / 60.0;
const int Repaints = 10;

const char* const Kinds[] = {"::Vsr::DomainEntry", "::Vsr::SwitchEntry", "::Vsr::HybridNetcardEntry",
                             "::Vsr::WifiAPEntry", "::Vsr::TopologyGateEntry", "::Vsr::DiodeEntry"};
const int Statuses[] = {Vsr::UNDEFINED, Vsr::STOPPED, Vsr::STARTED, Vsr::PAUSED, Vsr::SUSPENDED, Vsr::PMSUSPENDED};

QTextStream out(stdout);

// Fills the grid row by row: index 51 is column 1, row 1, and gives (200, 200).
QPoint gridPosition(int index)
{
    return QPoint(40 + (index % Columns) * Spacing, 40 + (index / Columns) * Spacing);
}

// Each entity to its right and lower neighbours: two wires per entity.
QList<QPair<int, int>> wirePairs()
{
    QList<QPair<int, int>> pairs;
    for (int i = 0; i < EntityCount; ++i) {
        // The last column wraps to the start of its own row (49 to 0) and the last row to the top
        // one (1950 to 0), so no entity lacks a neighbour and the count stays at exactly two wires
        // per entity.
        const int right = (i % Columns == Columns - 1) ? i - Columns + 1 : i + 1;
        const int below = (i + Columns) % EntityCount;
        pairs.append({i, right});
        pairs.append({i, below});
    }
    return pairs;
}

void fillTopology(CpnTest::OfflineTopology* topology)
{
    // Ids are the index plus one, here and in the wires below; the drag step looks its items up by
    // the same ids.
    for (int i = 0; i < EntityCount; ++i) {
        VsrClient::Entity* entity =
            topology->addEntity(i + 1, QString::fromLatin1(Kinds[i % 6]), QStringLiteral("entity-%1").arg(i + 1),
                                gridPosition(i), 8);
        // The kind changes with each entity and the status after each six, so 36 consecutive
        // entities cover each pairing of kind and status once. Both divisors of 6 must follow the
        // lengths of the two arrays.
        CpnTest::OfflineTopology::privateOf(entity)->status = Statuses[(i / 6) % 6];
    }
    // A missing key starts at 0, so plugs are numbered from 1. Each entity is in four pairs, twice
    // as source and twice as target, and so uses plugs 1 to 4, none of them twice.
    QMap<int, int> nextPlug;
    // Starts well above the entity ids 1 to 2000, so wire and entity ids do not overlap.
    qlonglong wireId = 100000;
    for (const QPair<int, int>& pair : wirePairs()) {
        const int fromPlug = ++nextPlug[pair.first];
        const int toPlug = ++nextPlug[pair.second];
        topology->addWire(wireId++, pair.first + 1, fromPlug, pair.second + 1, toPlug);
    }
}

void fillBaseline(QGraphicsScene* scene)
{
    for (int i = 0; i < EntityCount; ++i) {
        const QPoint p = gridPosition(i);
        scene->addRect(p.x(), p.y(), 64, 64, QPen(Qt::black), QBrush(Qt::lightGray));
    }
    for (const QPair<int, int>& pair : wirePairs()) {
        // Half of the 64 by 64 rectangle, so the lines run from centre to centre; the z value of
        // -1 puts them behind the rectangles.
        const QPoint a = gridPosition(pair.first) + QPoint(32, 32);
        const QPoint b = gridPosition(pair.second) + QPoint(32, 32);
        scene->addLine(QLineF(a, b), QPen(Qt::black, 5))->setZValue(-1);
    }
}

// The average time of a full repaint of the view's viewport.
double repaintMs(QGraphicsView* view)
{
    // An untimed first pass, so that work done only on the first paint, such as filling caches,
    // stays out of the average.
    view->viewport()->grab();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Repaints; ++i)
        view->viewport()->grab();
    // Nanoseconds to milliseconds, then divided by the number of passes: 50,000,000 ns over 10
    // passes is 5 ms.
    return timer.nsecsElapsed() / 1e6 / Repaints;
}

// A baseline of zero prints a ratio of 0.00 instead of dividing by it. The label is inserted
// first, so it must not contain a percent sign followed by a digit, which the next arg call would
// take for a place marker.
void report(const char* what, double measured, double baseline)
{
    out << QStringLiteral("%1: %2 ms, baseline %3 ms, ratio %4")
               .arg(QLatin1String(what))
               .arg(measured, 0, 'f', 2)
               .arg(baseline, 0, 'f', 2)
               .arg(baseline > 0 ? measured / baseline : 0.0, 0, 'f', 2)
        << '\n';
}

// Goes to the viewport because that is the widget through which a QGraphicsView receives its mouse
// input. sendEvent returns after delivery, so the event can live on the stack. The argument button
// is the one that changed, buttons those held afterwards: a move has none and left, the release
// left and none.
void sendMouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor picks the platform plugin. A value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    out << QStringLiteral("Topology scene: %1 entities, %2 wires\n").arg(EntityCount).arg(EntityCount * 2);

    // 1. Building the scene, from the content as it has loaded.
    CpnTest::OfflineTopology topology;
    // Gives 8080 by 6480. The last entity stands at (7880, 6280), so the grid fits with a margin.
    topology.setSceneSize(Columns * Spacing + 80, (EntityCount / Columns) * Spacing + 80);
    // Created before the content is filled in and declared after the topology it points to, so it
    // is destroyed first.
    auto area = std::make_unique<Cpn::TopologyViewArea>(&topology, nullptr);
    fillTopology(&topology);
    QElapsedTimer timer;
    // Filling the topology is left out of the measurement; finishContent alone is timed.
    timer.start();
    topology.finishContent();
    const double buildMs = timer.nsecsElapsed() / 1e6;

    // Takes its size from the loaded layout, so both views scroll over the same area.
    QGraphicsScene baselineScene(0, 0, topology.layout().width, topology.layout().height);
    timer.restart();
    fillBaseline(&baselineScene);
    const double baselineBuildMs = timer.nsecsElapsed() / 1e6;
    // Counts the items that exist, not those requested, so an incomplete build shows beside the
    // figures in the first line.
    out << QStringLiteral("items built: %1 entities, %2 wires\n")
               .arg(area->entityItems().size())
               .arg(area->wireItems().size());
    report("scene build", buildMs, baselineBuildMs);

    // 2. Repaints.
    area->resize(1280, 800);
    area->show();
    QGraphicsView baselineView(&baselineScene);
    baselineView.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    baselineView.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    baselineView.resize(1280, 800);
    baselineView.show();
    // Lets the pending show and resize events run before anything is measured.
    QApplication::processEvents();
    Cpn::TopologyView* view = area->view();
    for (const int zoom : {100, 25}) {
        view->setZoomValue(zoom);
        // scale multiplies the current transform, so each pass first returns to 1; a zoom of 25
        // then gives 0.25.
        baselineView.resetTransform();
        baselineView.scale(zoom / 100.0, zoom / 100.0);
        // The same centre for both views, so they paint the same part of the grid. At 25 % a
        // viewport covers sixteen times the scene area it covers at 100 %.
        view->centerOn(QPointF(2000, 1500));
        baselineView.centerOn(QPointF(2000, 1500));
        const double ms = repaintMs(view);
        const double baselineMs = repaintMs(&baselineView);
        report(qPrintable(QStringLiteral("full repaint at %1 %").arg(zoom)), ms, baselineMs);
        out << QStringLiteral("  within one 60 Hz frame (%1 ms): %2\n")
                   .arg(FrameMs, 0, 'f', 1)
                   .arg(ms < FrameMs ? QStringLiteral("yes") : QStringLiteral("no"));
    }

    // 3. Dragging 400 selected entities.
    view->setZoomValue(100);
    QList<Cpn::EntityGraphics*> selected;
    // Ids 1 to 400 are the first eight rows. An id without an item yields null and is skipped, and
    // the report prints the number really selected.
    for (int i = 0; i < 400; ++i) {
        Cpn::EntityGraphics* item = area->entityItems().value(i + 1);
        if (item)
            selected.append(item);
    }
    // Connected before the first mouse event, so the counter covers the whole drag.
    int layoutsSent = 0;
    for (Cpn::EntityGraphics* item : qAsConst(selected)) {
        QObject::connect(item, &Cpn::EntityGraphics::layoutChanged, [&layoutsSent] { ++layoutsSent; });
        item->setSelected(true);
    }
    if (!selected.isEmpty()) {
        Cpn::EntityGraphics* grabbed = selected.first();
        // The first entity sits near the scene's corner, where the view cannot scroll far enough
        // to centre it. Its position in the viewport is therefore computed, and only after
        // scrolling, which changes the mapping.
        view->centerOn(grabbed);
        QApplication::processEvents();
        QWidget* viewport = view->viewport();
        const QPoint start = view->mapFromScene(grabbed->sceneBoundingRect().center());
        sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Restarted after the press and read before the release, so the time covers just the 50
        // moves.
        timer.restart();
        for (int step = 1; step <= 50; ++step)
            sendMouse(viewport, QEvent::MouseMove, start + QPoint(step * 3, step * 2), Qt::NoButton, Qt::LeftButton);
        const double moveMs = timer.nsecsElapsed() / 1e6;
        // A snapshot that splits the counter: what is added later belongs to the release.
        const int duringMoves = layoutsSent;
        // The same point as the last move, 50 times (3, 2), so the release adds no distance of its
        // own.
        sendMouse(viewport, QEvent::MouseButtonRelease, start + QPoint(150, 100), Qt::LeftButton, Qt::NoButton);
        out << QStringLiteral("drag of %1 selected entities, 50 moves in %2 ms: %3 layouts sent while moving, %4 at "
                              "release\n")
                   .arg(selected.size())
                   .arg(moveMs, 0, 'f', 1)
                   .arg(duringMoves)
                   .arg(layoutsSent - duringMoves);
    }

    // 4. The renderers' image caches after every zoom step.
    for (int zoom = 25; zoom <= 200; zoom += Cpn::ZoomingView::ZoomStep) {
        view->setZoomValue(zoom);
        // Grabbing forces a paint at this zoom, so the renderers have to supply their images for
        // it.
        view->viewport()->grab();
    }
    // A set, because items share renderers and a shared cache must be counted once.
    QSet<Cpn::LibrSvgRenderer*> renderers;
    // The scene's list includes child items, so SVG items nested in other items are found too; the
    // cast drops the rest.
    const QList<QGraphicsItem*> items = area->scene()->items();
    for (QGraphicsItem* item : items) {
        if (auto* svg = dynamic_cast<Cpn::LibrSvgItem*>(item)) {
            if (svg->renderer())
                renderers.insert(svg->renderer());
        }
    }
    int images = 0;
    qint64 bytes = 0;
    int largestCount = 0;
    qint64 largestBytes = 0;
    for (Cpn::LibrSvgRenderer* renderer : qAsConst(renderers)) {
        images += renderer->cachedImageCount();
        bytes += renderer->cachedImageBytes();
        // The two maxima are taken separately and may come from different renderers. The bound
        // holds per renderer, so the totals are not compared with it.
        largestCount = std::max(largestCount, renderer->cachedImageCount());
        largestBytes = std::max(largestBytes, renderer->cachedImageBytes());
    }
    out << QStringLiteral("SVG renderers in use: %1 shared by %2 entity items\n")
               .arg(renderers.size())
               .arg(area->entityItems().size());
    // The verdict compares bytes, while the text shows truncated KiB: a cache one byte over the
    // bound prints the same size as the bound and still reads "exceeded".
    out << QStringLiteral("  cached images: %1 in all (%2 KiB); largest cache %3 images, %4 KiB; bound per renderer "
                          "%5 images, %6 KiB: %7\n")
               .arg(images)
               .arg(bytes / 1024)
               .arg(largestCount)
               .arg(largestBytes / 1024)
               .arg(Cpn::LibrSvgRenderer::MaxCachedImages)
               .arg(Cpn::LibrSvgRenderer::MaxCachedBytes / 1024)
               .arg(largestCount <= Cpn::LibrSvgRenderer::MaxCachedImages
                            && largestBytes <= Cpn::LibrSvgRenderer::MaxCachedBytes
                        ? QStringLiteral("within")
                        : QStringLiteral("exceeded"));
    // The stream is buffered; this writes the results out before the scene and the application are
    // torn down.
    out.flush();
    return 0;
}
