// SVG drawing through librsvg and cairo: the renderer's scaling, image cache
// and its bound, failures; the scene item at the view's zoom; the icon
// engine of ".svgh" files and its plug-in.

#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "LibrsvgIconEngine.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <MessageRecorder.h>

#include <QIcon>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtPlugin>
#include <QtTest>

// Links the statically built icon engine plug-in into this program, so that QIcon can find it by
// file suffix. svghIconsUseTheEngine() depends on it.
Q_IMPORT_PLUGIN(LibrsvgIconEnginePlugin)

using namespace Cpn;

namespace {

// A document of the given size filled with opaque red.
QByteArray redSquare(int width, int height)
{
    // Each arg() call replaces all occurrences of the lowest remaining marker, so width and height
    // both reach the document size and the rectangle. There is no viewBox attribute: the size
    // comes from width and height alone.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"#ff0000\"/></svg>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised. Without this fill paintedRect() would report
    // leftover memory as drawing.
    image.fill(Qt::transparent);
    return image;
}

// The smallest rectangle holding every pixel that is not transparent.
QRect paintedRect(const QImage &image)
{
    // Starts as a null rectangle, and uniting with null yields the other operand. An image with
    // nothing painted therefore gives QRect(), which the tests compare with or check through
    // isEmpty().
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                painted |= QRect(x, y, 1, 1);
        }
    }
    return painted;
}

QImage argb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Returns the critical messages recorded since the last clear(), in the order they came. Other
// message types are skipped, so they do not disturb the counts.
QStringList criticalTexts()
{
    QStringList texts;
    for (const RecordedMessage &message : MessageRecorder::messages()) {
        if (message.type == QtCriticalMsg)
            texts.append(message.text);
    }
    return texts;
}

} // namespace

class TestLibrSvgRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MessageRecorder::install(); }
    // Runs before each test function, so a test counts only its own messages.
    void init() { MessageRecorder::clear(); }

    void fitsTheViewBoxIntoTheTarget_data();
    void fitsTheViewBoxIntoTheTarget();
    void scalePainterDrawsAtTheOriginAndKeepsTheScale();
    void rendersOncePerScale();
    void cacheKeepsTheRecentlyUsedImagesWithinItsBound();
    void oversizedTargetIsRenderedSmallerAndStretched();
    void unreadableDocuments();

    void itemShowsItsGraphicAtTheViewsZoom();
    void itemWithoutRendererDrawsNothing();

    void iconPixmapsAreRenderedAtTheirSize();
    void iconModes();
    void svghIconsUseTheEngine();
};

// The scale is the smaller of the two side ratios. For the 20x10 document in a 40x80 target they
// are 40/20 = 2 and 80/10 = 8, so it is drawn at scale 2 as 40x20, at the top left and not
// centred.
void TestLibrSvgRenderer::fitsTheViewBoxIntoTheTarget_data()
{
    QTest::addColumn<QSize>("document");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRect>("painted");
    QTest::newRow("target equal to the view box") << QSize(20, 20) << QRectF(0, 0, 20, 20) << QRect(0, 0, 20, 20);
    QTest::newRow("wider target: scale 2.5, graphic at the left")
        << QSize(20, 20) << QRectF(0, 0, 100, 50) << QRect(0, 0, 50, 50);
    QTest::newRow("taller target: graphic at the top") << QSize(20, 10) << QRectF(0, 0, 40, 80) << QRect(0, 0, 40, 20);
    QTest::newRow("width 15.9 truncates to 15") << QSize(20, 20) << QRectF(0, 0, 15.9, 15.9) << QRect(0, 0, 15, 15);
    QTest::newRow("at the target's corner") << QSize(20, 20) << QRectF(5, 7, 20, 20) << QRect(5, 7, 20, 20);
    // A width of 0.5 truncates to 0, so nothing may be painted.
    QTest::newRow("empty target") << QSize(20, 20) << QRectF(0, 0, 0.5, 20) << QRect();
}

void TestLibrSvgRenderer::fitsTheViewBoxIntoTheTarget()
{
    QFETCH(QSize, document);
    QFETCH(QRectF, target);
    QFETCH(QRect, painted);
    LibrSvgRenderer renderer(redSquare(document.width(), document.height()));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRectF(QPointF(0, 0), QSizeF(document)));

    // Larger than any target of the table, so painting beyond the expected rectangle shows up
    // instead of being clipped away.
    QImage image = transparentImage(120, 120);
    QPainter painter(&image);
    renderer.render(&painter, renderer.viewBox(), target, false);
    painter.end();
    QCOMPARE(paintedRect(image), painted);
    // An empty rectangle has no centre pixel to look at.
    if (!painted.isEmpty())
        QCOMPARE(image.pixelColor(painted.center()), QColor(Qt::red));
    // Holds for the empty target too: that call also leaves one entry in the cache.
    QCOMPARE(renderer.cachedImageCount(), 1);
}

void TestLibrSvgRenderer::scalePainterDrawsAtTheOriginAndKeepsTheScale()
{
    LibrSvgRenderer renderer(redSquare(20, 20));
    QImage image = transparentImage(120, 120);
    QPainter painter(&image);
    painter.translate(10, 10);
    // The target as the scene item gives it: the bounds in device pixels.
    renderer.render(&painter, renderer.viewBox(), QRectF(30, 30, 50, 50), true);
    // The 20x20 document fits the 50x50 target at scale 2.5, and the painter is scaled by the
    // inverse, 0.4. The 50-pixel image then covers 50 * 0.4 = 20 units. The scale stays on the
    // painter after the call, so a caller that goes on painting has to save and restore it.
    QCOMPARE(painter.worldTransform().m11(), 1 / 2.5);
    QCOMPARE(painter.worldTransform().m22(), 1 / 2.5);
    painter.end();
    // Drawn one to one at the painter's origin, not at the target's corner.
    QCOMPARE(paintedRect(image), QRect(10, 10, 20, 20));
}

void TestLibrSvgRenderer::rendersOncePerScale()
{
    LibrSvgRenderer renderer(redSquare(20, 20));
    QImage image = transparentImage(120, 120);
    QPainter painter(&image);
    renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, 40, 40), false);
    renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, 40, 40), false);
    QCOMPARE(renderer.cachedImageCount(), 1);
    // A 40x40 image at 4 bytes per pixel, 6400 bytes, counted once although it was drawn twice.
    QCOMPARE(renderer.cachedImageBytes(), qint64(40 * 40 * 4));

    // The same scale with a larger target reuses the image made first.
    renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, 40, 100), false);
    // The smaller ratio is still 40/20 = 2 and the height of 100 does not matter, so the scale
    // finds the image already there.
    QCOMPARE(renderer.cachedImageCount(), 1);
    painter.end();
    QCOMPARE(paintedRect(image), QRect(0, 0, 40, 40));

    // The painter was ended to read the image and is started again on it. The new target gives
    // scale 60/20 = 3, which needs a second image.
    painter.begin(&image);
    renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, 60, 60), false);
    painter.end();
    QCOMPARE(renderer.cachedImageCount(), 2);
}

void TestLibrSvgRenderer::cacheKeepsTheRecentlyUsedImagesWithinItsBound()
{
    // With a 1x1 document the scale equals the side of the image in pixels. Each scale thus has
    // its own byte size, and the byte total tells which images are in the cache.
    LibrSvgRenderer renderer(redSquare(1, 1));
    // Far smaller than most targets: the drawing is clipped, and only the cache is examined here.
    QImage image = transparentImage(4, 4);
    QPainter painter(&image);
    // Scales 1..N give images of 1x1 .. NxN pixels.
    const auto renderAt = [&](int scale) { renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, scale, scale), false); };
    const auto bytesOf = [](const QList<int> &scales) {
        qint64 bytes = 0;
        for (int scale : scales)
            bytes += qint64(scale) * scale * 4;
        return bytes;
    };
    QList<int> kept;
    // Fills the cache exactly to its image count, so nothing is dropped yet.
    for (int scale = 1; scale <= LibrSvgRenderer::MaxCachedImages; ++scale) {
        renderAt(scale);
        kept.append(scale);
    }
    QCOMPARE(renderer.cachedImageCount(), LibrSvgRenderer::MaxCachedImages);
    QCOMPARE(renderer.cachedImageBytes(), bytesOf(kept));

    // Scale 1 is used again: scale 2 is now the least recently used.
    renderAt(1);
    renderAt(LibrSvgRenderer::MaxCachedImages + 1);
    // Dropping the oldest insertion instead would remove scale 1, which is 4 bytes, and not scale
    // 2, which is 16. The image count would be the same, but the byte total below would be off by
    // 12.
    kept.removeOne(2);
    kept.append(LibrSvgRenderer::MaxCachedImages + 1);
    QCOMPARE(renderer.cachedImageCount(), LibrSvgRenderer::MaxCachedImages);
    QCOMPARE(renderer.cachedImageBytes(), bytesOf(kept));
}

void TestLibrSvgRenderer::oversizedTargetIsRenderedSmallerAndStretched()
{
    LibrSvgRenderer renderer(redSquare(20, 20));
    QImage image = transparentImage(100, 100);
    QPainter painter(&image);
    // Shrinks the target of 10000 units to 100 pixels, so that its whole extent can be checked on
    // a small image.
    painter.scale(0.01, 0.01);
    renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, 10000, 10000), false);
    // The cached image is held to the maximum side in both directions. The 64-bit type keeps the
    // product below from being computed in int.
    const qint64 side = LibrSvgRenderer::MaxImageSide;
    QCOMPARE(renderer.cachedImageBytes(), side * side * 4);
    // A second one at another scale would pass the byte bound: the first
    // one goes.
    renderer.render(&painter, renderer.viewBox(), QRectF(0, 0, 9000, 9000), false);
    // The second drawing covers only 9000 * 0.01 = 90 pixels, so the full 100x100 found at the end
    // comes from the first one.
    painter.end();
    QCOMPARE(renderer.cachedImageCount(), 1);
    QVERIFY(renderer.cachedImageBytes() <= LibrSvgRenderer::MaxCachedBytes);
    // Stretched over the whole target.
    QCOMPARE(paintedRect(image), QRect(0, 0, 100, 100));
}

void TestLibrSvgRenderer::unreadableDocuments()
{
    const QString missing = QStringLiteral("/nonexistent/graphic.svg");
    LibrSvgRenderer fromFile(missing);
    QStringList texts = criticalTexts();
    // The constructor does not stop at the file it cannot open: opening, reading and parsing
    // report one message each. A document given as bytes goes straight to parsing and reports one.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(0), QStringLiteral("Error when opening the file: %1").arg(missing));
    QCOMPARE(texts.at(1), QStringLiteral("Error while reading the SVG file %1").arg(missing));
    // The text after the prefix is the parser's own, so only the prefix is compared.
    QVERIFY2(texts.at(2).startsWith(QStringLiteral("Got an error while parsing %1: ").arg(missing)), qPrintable(texts.at(2)));

    MessageRecorder::clear();
    LibrSvgRenderer fromBytes(QByteArray("this is not a drawing"));
    texts = criticalTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.at(0).startsWith(QLatin1String("Got an error while parsing an SVG file: ")), qPrintable(texts.at(0)));
    // The message must be longer than its prefix, so that it gives a reason.
    QVERIFY(texts.at(0).size() > QStringLiteral("Got an error while parsing an SVG file: ").size());

    // An invalid renderer can still be asked to draw: it must leave the image untouched, even when
    // told to scale the painter.
    for (LibrSvgRenderer *renderer : {&fromFile, &fromBytes}) {
        QVERIFY(!renderer->isValid());
        QVERIFY(renderer->viewBox().isEmpty());
        QImage image = transparentImage(20, 20);
        QPainter painter(&image);
        renderer->render(&painter, QRectF(0, 0, 20, 20), QRectF(0, 0, 20, 20), true);
        painter.end();
        QVERIFY(paintedRect(image).isEmpty());
    }
}

void TestLibrSvgRenderer::itemShowsItsGraphicAtTheViewsZoom()
{
    LibrSvgItem status(GRAPHIC_CAPTURE, nullptr);
    QCOMPARE(status.boundingRect(), QRectF(0, 0, 14, 14));
    // The item holds the very object that svgRenderer() returns for this path, so users of one
    // path share its renderer and image cache.
    QCOMPARE(status.renderer(), svgRenderer(GRAPHIC_CAPTURE));

    // Declared before the item, which keeps a pointer to it, so the renderer is destroyed after
    // the item.
    LibrSvgRenderer renderer(redSquare(64, 64));
    LibrSvgItem item(nullptr);
    item.setRenderer(&renderer);
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 64, 64));

    QStyleOptionGraphicsItem option;
    // Paints on a fresh image at the given zoom. Returns the painted rectangle and the painter's
    // horizontal scale after paint(), which shows whether the item undid the scale that the
    // renderer leaves behind.
    const auto paintAt = [&](qreal zoom) {
        QImage image = transparentImage(120, 120);
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        item.paint(&painter, &option, nullptr);
        // The painter is given back as it was.
        const qreal kept = painter.worldTransform().m11();
        painter.end();
        return qMakePair(paintedRect(image), kept);
    };
    QCOMPARE(paintAt(1.5), qMakePair(QRect(0, 0, 96, 96), qreal(1.5)));
    // 64 * 1.5 = 96: the graphic is rendered at the size it has on the device, not at 64 pixels
    // and then stretched.
    QCOMPARE(renderer.cachedImageBytes(), qint64(96 * 96 * 4));
    QCOMPARE(paintAt(1.0), qMakePair(QRect(0, 0, 64, 64), qreal(1.0)));
    QCOMPARE(renderer.cachedImageCount(), 2);
    QCOMPARE(paintAt(1.5).first, QRect(0, 0, 96, 96));
    // Going back to zoom 1.5 finds the image of the first call, so the count stays at two.
    QCOMPARE(renderer.cachedImageCount(), 2);
}

void TestLibrSvgRenderer::itemWithoutRendererDrawsNothing()
{
    LibrSvgItem item(nullptr);
    // With no renderer there is no view box to take the bounds from, so they are empty and paint()
    // has to return without drawing.
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 0, 0));
    QImage image = transparentImage(20, 20);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    painter.end();
    QVERIFY(paintedRect(image).isEmpty());
}

void TestLibrSvgRenderer::iconPixmapsAreRenderedAtTheirSize()
{
    LibrsvgIconEngine engine(ICON_WRENCH_16);
    LibrSvgRenderer direct(ICON_WRENCH_16);
    // The reference picture: the same file drawn straight through a renderer, converted to the
    // format argb() gives so that the images can be compared.
    const auto drawnBy = [&direct](int side) {
        QImage image = transparentImage(side, side);
        QPainter painter(&image);
        direct.render(&painter, direct.viewBox(), QRectF(0, 0, side, side), false);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage at16 = argb(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off));
    QCOMPARE(at16, drawnBy(16));
    // Rendered at scale 2, not the 16-pixel image scaled up.
    const QImage at32 = argb(engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off));
    QCOMPARE(at32, drawnBy(32));
    // Guards the comparison above: if the enlarged small picture looked the same, equality with
    // the reference would not prove a new rendering.
    QVERIFY(at32 != at16.scaled(32, 32));

    // Another aspect ratio: the icon at the left, a transparent strip at
    // the right.
    const QImage wide = argb(engine.pixmap(QSize(20, 16), QIcon::Normal, QIcon::Off));
    // The height of 16 limits the scale, so the icon is the same as at 16x16 and the remaining 20
    // - 16 = 4 columns stay empty.
    QCOMPARE(wide.copy(0, 0, 16, 16), at16);
    QVERIFY(paintedRect(wide.copy(16, 0, 4, 16)).isEmpty());

    // A clone reads the file again and draws the same.
    QScopedPointer<QIconEngine> clone(engine.clone());
    QCOMPARE(argb(clone->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off)), at16);
}

void TestLibrSvgRenderer::iconModes()
{
    LibrsvgIconEngine engine(ICON_WRENCH_16);
    const QImage normal = argb(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off));
    QCOMPARE(argb(engine.pixmap(QSize(16, 16), QIcon::Active, QIcon::Off)), normal);
    QCOMPARE(argb(engine.pixmap(QSize(16, 16), QIcon::Selected, QIcon::On)), normal);

    // Disabled: the same colours, every alpha times 100/255.
    const QImage disabled = argb(engine.pixmap(QSize(16, 16), QIcon::Disabled, QIcon::Off));
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb before = normal.pixel(x, y);
            const QRgb after = disabled.pixel(x, y);
            // An alpha of 255 becomes 100, and 128 becomes 12800 / 255 = 50. One step of
            // difference is allowed for rounding.
            QVERIFY(qAbs(qAlpha(after) - qAlpha(before) * 100 / 255) <= 1);
            // Colours are compared on opaque pixels only, as premultiplied storage loses colour
            // precision at low alpha. At alpha 100 one stored step is 255 / 100 = 2.55 colour
            // levels, which the tolerance of 3 covers.
            if (qAlpha(before) == 255) {
                ++opaque;
                QVERIFY(qAbs(qRed(after) - qRed(before)) <= 3 && qAbs(qGreen(after) - qGreen(before)) <= 3
                        && qAbs(qBlue(after) - qBlue(before)) <= 3);
            }
        }
    }
    // Without an opaque pixel the colour check would never have run and the test would pass
    // without showing anything.
    QVERIFY(opaque > 0);
}

void TestLibrSvgRenderer::svghIconsUseTheEngine()
{
    // Only this engine fades a disabled icon without changing its colours.
    const auto fadedOnly = [](const QIcon &icon) {
        const QImage normal = argb(icon.pixmap(QSize(32, 32), QIcon::Normal));
        const QImage disabled = argb(icon.pixmap(QSize(32, 32), QIcon::Disabled));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb before = normal.pixel(x, y);
                const QRgb after = disabled.pixel(x, y);
                // The first opaque pixel in row order decides. An alpha of 255 must come out as
                // exactly 100, with red and green nearly unchanged.
                if (qAlpha(before) == 255)
                    return qAlpha(after) == 100 && qAbs(qRed(after) - qRed(before)) <= 3
                           && qAbs(qGreen(after) - qGreen(before)) <= 3;
            }
        }
        // No opaque pixel, as with an icon that failed to load, counts as not faded.
        return false;
    };
    // The engine is reached both by QIcon's own lookup and through iconFromResource().
    QVERIFY(fadedOnly(QIcon(ICON_APP_32)));
    QVERIFY(fadedOnly(iconFromResource(ICON_APP_32)));
    // The counterexample: an icon that does not go through this engine must fail the check, which
    // shows that the check can tell them apart.
    QVERIFY(!fadedOnly(QIcon(GRAPHIC_DOMAIN)));
}

QTEST_MAIN(TestLibrSvgRenderer)
#include "tst_librsvgrenderer.moc"
