// Icon, pixmap, type and state lookups and the SVG renderer cache.

#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QPixmapCache>
#include <QtPlugin>
#include <QtTest>

// As in the program: ".svgh" icons come from the librsvg icon engine.
Q_IMPORT_PLUGIN(LibrsvgIconEnginePlugin)

using namespace Cpn;

// The pixmap and renderer caches belong to the process, not to a slot, so entries survive from one
// slot to the next. Slots that fill the renderer cache empty it at their end, and rendererCache
// depends on that when it counts exactly three renderers.
class TestResourceCache : public QObject
{
    Q_OBJECT

private slots:
    void iconIsBuiltOncePerPath();
    void pixmapNaturalSize_data();
    void pixmapNaturalSize();
    void missingPixmapIsNullAndCached();
    void statePixmaps_data();
    void statePixmaps();
    void typeIcons();
    void typePixmapFallsBackToGeneric_data();
    void typePixmapFallsBackToGeneric();
    void templateOverlayPaintsOnACopy();
    void rendererCache();
    void svgItemsShareTheRenderer();

private:
    // Brings images to one pixel format, so that comparisons and qAlpha() do not depend on how a
    // pixmap was stored.
    static QImage image(const QPixmap &pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }
};

void TestResourceCache::iconIsBuiltOncePerPath()
{
    // Copies of one QIcon share a cacheKey, while icons built separately get different ones. Equal
    // keys therefore show that the second call did not build the icon again.
    const QIcon first = iconFromResource(ICON_CROSS_14);
    const QIcon second = iconFromResource(ICON_CROSS_14);
    QCOMPARE(first.cacheKey(), second.cacheKey());
    QVERIFY(!first.pixmap(14, 14).isNull());
    QVERIFY(iconFromResource(ICON_PLAY_14).cacheKey() != first.cacheKey());
    // A path that names nothing gives an icon that draws nothing, cached too.
    const QIcon none = iconFromResource(QStringLiteral(":/icons/none--14.svgh"));
    const QImage nothing = image(none.pixmap(14, 14));
    // A null pixmap gives an image of 0 by 0 and the loops do not run; a pixmap with a size must
    // be fully transparent.
    for (int y = 0; y < nothing.height(); ++y)
        for (int x = 0; x < nothing.width(); ++x)
            QCOMPARE(qAlpha(nothing.pixel(x, y)), 0);
    QCOMPARE(iconFromResource(QStringLiteral(":/icons/none--14.svgh")).cacheKey(), none.cacheKey());
}

void TestResourceCache::pixmapNaturalSize_data()
{
    // The rows mix formats and folders, because the size has to come from the file itself in each
    // case.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("svgh 14") << ICON_CROSS_14 << QSize(14, 14);
    QTest::newRow("svgh 32") << ICON_SETTINGS_32 << QSize(32, 32);
    QTest::newRow("svg graphic") << GRAPHIC_DOMAIN << QSize(64, 64);
    QTest::newRow("svgh under graphics") << GRAPHIC_USB_ACTIVE << QSize(14, 14);
    QTest::newRow("png") << ICON_ARROW_UP_14 << QSize(14, 14);
}

void TestResourceCache::pixmapNaturalSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap pixmap = pixmapFromResource(path);
    QCOMPARE(pixmap.size(), size);
    // Drawn, and transparent around the drawing.
    const QImage img = image(pixmap);
    // The search stops at the first pixel that is not fully transparent. One is enough to show
    // that something was drawn.
    bool drawn = false;
    for (int y = 0; y < img.height() && !drawn; ++y)
        for (int x = 0; x < img.width() && !drawn; ++x)
            drawn = qAlpha(img.pixel(x, y)) > 0;
    QVERIFY(drawn);
    QPixmap cached;
    // The resource path itself is the cache key. The equal cacheKey shows that the cache holds the
    // returned pixmap and not a second rendering.
    QVERIFY(QPixmapCache::find(path, &cached));
    QCOMPARE(cached.cacheKey(), pixmap.cacheKey());
}

void TestResourceCache::missingPixmapIsNullAndCached()
{
    const QString path = QStringLiteral(":/icons/missing.png");
    QVERIFY(pixmapFromResource(path).isNull());
    // Starts as a 1 by 1 pixmap, so finding it null afterwards proves that the lookup replaced it
    // with a cached null entry.
    QPixmap cached(1, 1);
    QVERIFY(QPixmapCache::find(path, &cached));
    QVERIFY(cached.isNull());
}

void TestResourceCache::statePixmaps_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("graphic");
    QTest::newRow("0 unknown") << 0 << GRAPHIC_UNKNOWN;
    QTest::newRow("3 started") << 3 << GRAPHIC_STARTED;
    QTest::newRow("7 pm suspended") << 7 << GRAPHIC_PM_SUSPENDED;
    // Values beyond either end get GRAPHIC_UNDEFINE, which is kept apart from state 0 with its own
    // "unknown" graphic.
    QTest::newRow("9 out of range") << 9 << GRAPHIC_UNDEFINE;
    QTest::newRow("-1 out of range") << -1 << GRAPHIC_UNDEFINE;
}

void TestResourceCache::statePixmaps()
{
    QFETCH(int, state);
    QFETCH(QString, graphic);
    QCOMPARE(image(statePixmap(state)), image(pixmapFromResource(graphic)));
}

void TestResourceCache::typeIcons()
{
    // Types are looked up by their full name with the leading "::". A type without a row and an
    // empty name both give false.
    QVERIFY(hasTypeIcon(QStringLiteral("::Vsr::WireEntry")));
    QVERIFY(hasTypeIcon(QStringLiteral("::Vsr::DomainEntry")));
    QVERIFY(!hasTypeIcon(QStringLiteral("::Vsr::TopologyEntry")));
    QVERIFY(!hasTypeIcon(QString()));

    // The wire's icon is its SVG graphic at its natural size.
    QCOMPARE(image(typeIconPixmap(QStringLiteral("::Vsr::WireEntry"), false)),
             image(pixmapFromResource(GRAPHIC_WIRE)));
    QCOMPARE(image(typeIconPixmap(QStringLiteral("::Vsr::SwitchEntry"), false)),
             image(pixmapFromResource(ICON_SWITCH_16)));

    // A type without a row: the unknown-type icon, with the overlay for a template.
    const QImage unknown = image(pixmapFromResource(ICON_UNKNOWN_16));
    // hasTypeIcon() is false for this type, yet a pixmap still comes back, so callers need not
    // check first.
    QCOMPARE(image(typeIconPixmap(QStringLiteral("::Vsr::TopologyEntry"), false)), unknown);
    const QImage templ = image(typeIconPixmap(QStringLiteral("::Vsr::TopologyEntry"), true));
    QCOMPARE(templ.size(), unknown.size());
    QVERIFY(templ != unknown);
    QCOMPARE(templ, image(addTemplateOverlay(pixmapFromResource(ICON_UNKNOWN_16), true)));
}

void TestResourceCache::typePixmapFallsBackToGeneric_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::newRow("kvm") << "kvm" << ":/icons/type_kvm.png";
    QTest::newRow("qemu") << "qemu" << ":/icons/type_qemu.png";
    QTest::newRow("lxc") << "lxc" << ":/icons/type_lxc.png";
    QTest::newRow("vmware") << "vmware" << ":/icons/type_vmware.png";
    QTest::newRow("xen") << "xen" << ":/icons/type_generic.png";
    QTest::newRow("empty") << "" << ":/icons/type_generic.png";
    // Contains a known type name but is not equal to one, so it gets the generic picture like any
    // other unknown type.
    QTest::newRow("path-like") << "../type_kvm" << ":/icons/type_generic.png";
}

void TestResourceCache::typePixmapFallsBackToGeneric()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    const QPixmap pixmap = typePixmap(type);
    QVERIFY(!pixmap.isNull());
    // The expected image is loaded by QPixmap directly, independently of the function under test.
    QCOMPARE(image(pixmap), image(QPixmap(file)));
}

void TestResourceCache::templateOverlayPaintsOnACopy()
{
    // QPixmap copies share their data until one is changed. Painting the overlay must therefore
    // leave both this copy and the cache entry as they were, or each later user of the icon would
    // see the overlay.
    const QPixmap cached = pixmapFromResource(ICON_SCREEN_16);
    const QImage before = image(cached);
    const QPixmap withOverlay = addTemplateOverlay(cached, true);
    QVERIFY(image(withOverlay) != before);
    QCOMPARE(image(cached), before);
    QPixmap again;
    QVERIFY(QPixmapCache::find(ICON_SCREEN_16, &again));
    QCOMPARE(image(again), before);
    QCOMPARE(image(addTemplateOverlay(cached, false)), before);
}

void TestResourceCache::rendererCache()
{
    const QString key = QStringLiteral("custom-graphic-key");
    // A lookup does not load anything: an unknown key gives null until a renderer is inserted.
    QVERIFY(!svgRenderer(key));
    auto *first = new LibrSvgRenderer(GRAPHIC_DOMAIN);
    auto *second = new LibrSvgRenderer(GRAPHIC_SWITCH);
    QVERIFY(insertSvgRenderer(key, first));
    QVERIFY(insertSvgRenderer(key, second));
    // The later insert wins the key, but the replaced renderer stays listed until the cache is
    // cleared.
    QCOMPARE(svgRenderer(key), second);

    QVERIFY(cacheSvgRenderer(GRAPHIC_WIRE));
    LibrSvgRenderer *wire = svgRenderer(GRAPHIC_WIRE);
    QVERIFY(wire && wire->isValid());
    // False means that the graphic was cached already; the existing renderer is kept, so pointers
    // to it stay the same.
    QVERIFY(!cacheSvgRenderer(GRAPHIC_WIRE));
    QCOMPARE(svgRenderer(GRAPHIC_WIRE), wire);
    // The three are first, second and the wire's renderer, although only two keys are in use.
    QCOMPARE(svgRenderers().size(), 3);
    QVERIFY(svgRenderers().contains(first));

    clearSvgRenderers();
    QVERIFY(svgRenderers().isEmpty());
    QVERIFY(!svgRenderer(key));
    QVERIFY(!svgRenderer(GRAPHIC_WIRE));
}

void TestResourceCache::svgItemsShareTheRenderer()
{
    QGraphicsScene scene;
    auto *parent = new QGraphicsRectItem(0, 0, 10, 10);
    scene.addItem(parent);
    LibrSvgItem *a = createSvgItem(GRAPHIC_SWITCH, parent);
    LibrSvgItem *b = createSvgItem(GRAPHIC_SWITCH, parent);
    QVERIFY(a && b && a != b);
    QCOMPARE(a->parentItem(), parent);
    QCOMPARE(a->renderer(), b->renderer());
    // The size is the graphic's natural 64 by 64; the parent's 10 by 10 rectangle does not limit
    // it.
    QCOMPARE(a->boundingRect(), QRectF(0, 0, 64, 64));

    LibrSvgItem *state = createStateSvgItem(2, parent);
    QCOMPARE(state->renderer(), svgRenderer(GRAPHIC_STOPPED));
    // A state without a graphic gives an item that draws nothing.
    LibrSvgItem *unknownState = createStateSvgItem(9, parent);
    QVERIFY(unknownState);
    // With no renderer the item has an empty rectangle, but it is still a real item, so callers
    // need no null check.
    QVERIFY(!unknownState->renderer());
    QCOMPARE(unknownState->boundingRect(), QRectF(0, 0, 0, 0));

    // Deleting the parent deletes its child items and takes them out of the scene. This comes
    // before the renderers are cleared, because the items refer to them.
    delete parent;
    clearSvgRenderers();
}

// The QApplication created here is required, since pixmaps cannot be used without one.
QTEST_MAIN(TestResourceCache)
#include "tst_resourcecache.moc"
