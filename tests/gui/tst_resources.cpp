// The resource bundles: every named resource exists, the style sheet's
// images exist, and the style sheet's token rules select as intended.

#include "DataSize.h"
#include "LibrSvgRenderer.h"
#include "ResourcePaths.h"
#include "TestStyle.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace Cpn;

// QtTest runs the private slots in the order they are declared, and a slot ending in _data fills
// the rows for the test of the same name. initTestCase comes first, so the tests that grab widgets
// find the client style already on the application.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namedResourcesExist();
    void typeIconPrefix_data();
    void typeIconPrefix();
    void styleSheetImagesExist();
    void formIconsExist();
    void svgIconsDrawLightAtTheirDesignSize();
    void translationsAndFonts();
    void exactAndContainedTokens();
    void disabledPrimaryLooksLikeDisabledSecondary();
    void secondaryMenuButtonPart();

private:
    static QColor centreColour(QWidget *widget);
};

void TestResources::initTestCase()
{
    // A failure here makes QtTest skip the remaining tests. The colour checks below mean nothing
    // without the style sheet, as they would sample the platform's own look.
    QVERIFY(CpnTest::applyClientStyle());
}

void TestResources::namedResourcesExist()
{
    const QList<QPair<const char *, QString>> constants = {
        {"ICON_APP_32", ICON_APP_32},
        {"GRAPHIC_LOGO", GRAPHIC_LOGO},
        {"GRAPHIC_LOGO_FULL", GRAPHIC_LOGO_FULL},
        {"ICON_CONNECT_14", ICON_CONNECT_14},
        {"ICON_DISCONNECT_14", ICON_DISCONNECT_14},
        {"ICON_IMPORT_14", ICON_IMPORT_14},
        {"ICON_CD_32", ICON_CD_32},
        {"ICON_CROSS_14", ICON_CROSS_14},
        {"ICON_CLEAN_14", ICON_CLEAN_14},
        {"ICON_MAGN_GLASS_14", ICON_MAGN_GLASS_14},
        {"ICON_WARNING_14", ICON_WARNING_14},
        {"ICON_GENERATE_14", ICON_GENERATE_14},
        {"ICON_WIRE_COLOR_16", ICON_WIRE_COLOR_16},
        {"ICON_CURSOR_16", ICON_CURSOR_16},
        {"ICON_ADD_LINK_16", ICON_ADD_LINK_16},
        {"ICON_ADD_LINK_ANGLE_16", ICON_ADD_LINK_ANGLE_16},
        {"ICON_ADD_LINK_ORTHO_16", ICON_ADD_LINK_ORTHO_16},
        {"ICON_LOAD_BALANCING_16", ICON_LOAD_BALANCING_16},
        {"ICON_SNAPSHOTS_16", ICON_SNAPSHOTS_16},
        {"ICON_LABELS_16", ICON_LABELS_16},
        {"ICON_GRID_16", ICON_GRID_16},
        {"ICON_STATUS_16", ICON_STATUS_16},
        {"ICON_WRENCH_16", ICON_WRENCH_16},
        {"ICON_NEW_FILE_14", ICON_NEW_FILE_14},
        {"ICON_SAVE_14", ICON_SAVE_14},
        {"ICON_LAYOUT_16", ICON_LAYOUT_16},
        {"ICON_PRINT_14", ICON_PRINT_14},
        {"ICON_SHUT_DOWN_14", ICON_SHUT_DOWN_14},
        {"ICON_REMOTE_VIEWER_14", ICON_REMOTE_VIEWER_14},
        {"ICON_IMMUTABLE_14", ICON_IMMUTABLE_14},
        {"ICON_OPEN_FILE_14", ICON_OPEN_FILE_14},
        {"ICON_PLAY_14", ICON_PLAY_14},
        {"ICON_COG_14", ICON_COG_14},
        {"ICON_UNLOAD_14", ICON_UNLOAD_14},
        {"ICON_WRENCH_14", ICON_WRENCH_14},
        {"ICON_TRASH_14", ICON_TRASH_14},
        {"ICON_DUPLICATE_14", ICON_DUPLICATE_14},
        {"ICON_EXPORT_14", ICON_EXPORT_14},
        {"ICON_ADD_FOLDER_14", ICON_ADD_FOLDER_14},
        {"ICON_PLUS_14", ICON_PLUS_14},
        {"ICON_PENCIL_14", ICON_PENCIL_14},
        {"ICON_FILTER_14", ICON_FILTER_14},
        {"ICON_CLIPBOARD_16", ICON_CLIPBOARD_16},
        {"ICON_EXPAND_14", ICON_EXPAND_14},
        {"ICON_COLLAPSE_14", ICON_COLLAPSE_14},
        {"ICON_ARROW_UP_14", ICON_ARROW_UP_14},
        {"ICON_ARROW_DOWN_14", ICON_ARROW_DOWN_14},
        {"ICON_ARROW_LEFT_14", ICON_ARROW_LEFT_14},
        {"ICON_ARROW_RIGHT_14", ICON_ARROW_RIGHT_14},
        {"ICON_FULLSCREEN_ON_16", ICON_FULLSCREEN_ON_16},
        {"ICON_KEYBOARD_32", ICON_KEYBOARD_32},
        {"ICON_PIN_OFF_16", ICON_PIN_OFF_16},
        {"ICON_PIN_ON_16", ICON_PIN_ON_16},
        {"ICON_TICK_14", ICON_TICK_14},
        {"ICON_SETTINGS_32", ICON_SETTINGS_32},
        {"ICON_COGS_32", ICON_COGS_32},
        {"ICON_CLOCK_32", ICON_CLOCK_32},
        {"ICON_REMOTE_VIEWER_32", ICON_REMOTE_VIEWER_32},
        {"ICON_MESH_32", ICON_MESH_32},
        {"ICON_MASTER_32", ICON_MASTER_32},
        {"ICON_NODE_32", ICON_NODE_32},
        {"ICON_LOCK_32", ICON_LOCK_32},
        {"ICON_PERSISTENT_32", ICON_PERSISTENT_32},
        {"ICON_WARNING_32", ICON_WARNING_32},
        {"ICON_DOT_32", ICON_DOT_32},
        {"ICON_ERROR_14", ICON_ERROR_14},
        {"ICON_UNDEFINED_14", ICON_UNDEFINED_14},
        {"ICON_STARTED_14", ICON_STARTED_14},
        {"ICON_DEFINED_14", ICON_DEFINED_14},
        {"ICON_PAUSED_14", ICON_PAUSED_14},
        {"ICON_DEFINED_SAVED_14", ICON_DEFINED_SAVED_14},
        {"ICON_HIBERNATE_14", ICON_HIBERNATE_14},
        {"ICON_LOCK_14", ICON_LOCK_14},
        {"ICON_LINK_PARENT_14", ICON_LINK_PARENT_14},
        {"ICON_LINK_CHILD_14", ICON_LINK_CHILD_14},
        {"ICON_LINKED_BASE", ICON_LINKED_BASE},
        {"ICON_UUID_CONFLICT", ICON_UUID_CONFLICT},
        {"IMAGE_BUSY_ANIMATION_32", IMAGE_BUSY_ANIMATION_32},
        {"ICON_FOLDER_14", ICON_FOLDER_14},
        {"ICON_TAR", ICON_TAR},
        {"IMAGE_DEFAULT_TOPOLOGY_THUMBNAIL", IMAGE_DEFAULT_TOPOLOGY_THUMBNAIL},
        {"ICON_UNKNOWN_16", ICON_UNKNOWN_16},
        {"ICON_SCREEN_16", ICON_SCREEN_16},
        {"ICON_SWITCH_16", ICON_SWITCH_16},
        {"ICON_GLOBE_16", ICON_GLOBE_16},
        {"ICON_HOTSPOT_16", ICON_HOTSPOT_16},
        {"ICON_GLOBE_GATE_16", ICON_GLOBE_GATE_16},
        {"ICON_DATA_DIODE_16", ICON_DATA_DIODE_16},
        {"ICON_TYPE_GENERIC", ICON_TYPE_GENERIC},
        {"ICON_TEMPLATE_OVERLAY", ICON_TEMPLATE_OVERLAY},
        {"GRAPHIC_DOMAIN", GRAPHIC_DOMAIN},
        {"GRAPHIC_SWITCH", GRAPHIC_SWITCH},
        {"GRAPHIC_SWITCH_OVS", GRAPHIC_SWITCH_OVS},
        {"GRAPHIC_HYBRID_NETCARD", GRAPHIC_HYBRID_NETCARD},
        {"GRAPHIC_WIFI_AP", GRAPHIC_WIFI_AP},
        {"GRAPHIC_TOPOLOGY_GATE", GRAPHIC_TOPOLOGY_GATE},
        {"GRAPHIC_DIODE", GRAPHIC_DIODE},
        {"GRAPHIC_WIRE", GRAPHIC_WIRE},
        {"GRAPHIC_UNKNOWN", GRAPHIC_UNKNOWN},
        {"GRAPHIC_UNDEFINE", GRAPHIC_UNDEFINE},
        {"GRAPHIC_STOPPED", GRAPHIC_STOPPED},
        {"GRAPHIC_STARTED", GRAPHIC_STARTED},
        {"GRAPHIC_BUSY", GRAPHIC_BUSY},
        {"GRAPHIC_PAUSED", GRAPHIC_PAUSED},
        {"GRAPHIC_SUSPENDED", GRAPHIC_SUSPENDED},
        {"GRAPHIC_PM_SUSPENDED", GRAPHIC_PM_SUSPENDED},
        {"GRAPHIC_SUSPENDED_UNDEFINE", GRAPHIC_SUSPENDED_UNDEFINE},
        {"GRAPHIC_IMMUTABLE", GRAPHIC_IMMUTABLE},
        {"GRAPHIC_CAPTURE", GRAPHIC_CAPTURE},
        {"GRAPHIC_REMOTE_VIEWER_ACTIVE", GRAPHIC_REMOTE_VIEWER_ACTIVE},
        {"GRAPHIC_USB_ACTIVE", GRAPHIC_USB_ACTIVE},
        {"GRAPHIC_COMMUNICATING", GRAPHIC_COMMUNICATING},
    };
    // Guards the table against rows lost by accident, so adding or removing a row means changing
    // this number. A constant that is declared elsewhere but not listed here goes unnoticed.
    QCOMPARE(constants.size(), 112);
    for (const auto &c : constants)
        QVERIFY2(QFile::exists(c.second), qPrintable(QStringLiteral("%1 -> %2 is missing")
                                                          .arg(QLatin1String(c.first), c.second)));
    // Names that break the usual pattern and that other code relies on.
    QVERIFY(ICON_ARROW_UP_14.endsWith(QLatin1String(".png")));
    // The two arrows differ in suffix, png for up and svgh for down, so one path cannot be made
    // from the other by swapping the direction.
    QVERIFY(ICON_ARROW_DOWN_14.endsWith(QLatin1String(".svgh")));
    QCOMPARE(GRAPHIC_USB_ACTIVE, QStringLiteral(":/graphics/usb-active.svgh"));
    QCOMPARE(IMAGE_BUSY_ANIMATION_32, QStringLiteral(":/images/busy-animation-32.png"));
    // This constant is a settings key rather than a path, so it has no place in the table above. A
    // changed key would leave values that are already stored unread.
    QCOMPARE(KEY_MOSAIC_TAB_ENABLED, QStringLiteral("MosaicTabEnabled"));
}

void TestResources::typeIconPrefix_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("exists");
    for (const char *type : {"kvm", "qemu", "lxc", "vmware", "generic"})
        QTest::newRow(type) << QString::fromLatin1(type) << true;
    // The two negative rows show that a type can lack an icon, so code that builds the path cannot
    // take the file for granted. With the empty type the path is the prefix followed straight by
    // ".png".
    QTest::newRow("xen") << QStringLiteral("xen") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestResources::typeIconPrefix()
{
    QFETCH(QString, type);
    QFETCH(bool, exists);
    const QString path = ICON_TYPE_PREFIX + type + QLatin1String(".png");
    QCOMPARE(QFile::exists(path), exists);
    // Existence alone does not prove a usable icon: a damaged file exists too, but loads as a null
    // image.
    if (exists)
        QVERIFY(!QImage(path).isNull());
}

void TestResources::styleSheetImagesExist()
{
    QFile css(QStringLiteral(":/styles/style.css"));
    QVERIFY(css.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(css.readAll());
    // Captures what stands between the brackets as it is: url(:/icons/tick--14.svgh) gives
    // :/icons/tick--14.svgh. A path written in quotes would keep them and fail the existence
    // check.
    QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    QSet<QString> named;
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // A file can be there while nothing is able to render it; the pixmap is then null.
        QVERIFY(!QIcon(path).pixmap(14, 14).isNull());
        named.insert(path);
    }
    // The loop above checks that what the sheet names exists; this checks the other way round,
    // that the sheet still names these eight icons. A rule dropped from the sheet would otherwise
    // go unseen.
    for (const char *icon : {"arrow-down-thin--14", "arrow-top-down-inline--14", "arrow-up-thin--14",
                             "circle--8", "cross-circle--14", "detach--14", "tick--14", "cross--14"})
        QVERIFY2(named.contains(QStringLiteral(":/icons/%1.svgh").arg(QLatin1String(icon))), icon);
}

void TestResources::formIconsExist()
{
    // Every icon that a form of the client names is in the bundle and draws.
    QRegularExpression iconPath(QStringLiteral(":/+icons/[^<\"]+"));
    int count = 0;
    // The forms are read from the source tree, not from the bundle, so the folder the macro names
    // must be there when the test runs.
    for (QDirIterator it(QStringLiteral(CAPRONA_GUI_SOURCE_DIR), {QStringLiteral("*.ui")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile form(it.next());
        QVERIFY(form.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(form.readAll());
        for (auto match = iconPath.globalMatch(text); match.hasNext();) {
            QString path = match.next().captured(0);
            // A form may write the path with more than one slash after the colon;
            // "://icons/a.svgh" becomes ":/icons/a.svgh" before the lookup.
            path.replace(QRegularExpression(QStringLiteral("^:/+")), QStringLiteral(":/"));
            const QString where = form.fileName() + QLatin1String(": ") + path;
            QVERIFY2(QFile::exists(path), qPrintable(where));
            QVERIFY2(!QIcon(path).pixmap(16, 16).isNull(), qPrintable(where));
            ++count;
        }
    }
    // Without a lower bound the test would pass on nothing, for example with a wrong folder or a
    // pattern that no longer matches.
    QVERIFY(count >= 20);
}

void TestResources::svgIconsDrawLightAtTheirDesignSize()
{
    // Many icons come from the icon theme at build time, recoloured and
    // resized: each must parse, have the size its name gives and show light
    // on the dark background, drawn over the whole icon rather than at the
    // theme's own size in its top-left corner.
    QRegularExpression designSize(QStringLiteral("--([0-9]+)\\.svgh$"));
    const QStringList names = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svgh")});
    QVERIFY(names.size() >= 90);
    for (const QString &name : names) {
        const QString path = QStringLiteral(":/icons/") + name;
        LibrSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        const QRectF viewBox = renderer.viewBox();
        const QRegularExpressionMatch m = designSize.match(name);
        // "tick--14.svgh" captures 14 and must have a 14 by 14 view box. A name without such an
        // ending skips the size check but is still drawn below.
        if (m.hasMatch()) {
            const int size = m.captured(1).toInt();
            QVERIFY2(viewBox.size() == QSizeF(size, size), qPrintable(path));
        }
        QImage image(viewBox.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill, leftovers could count as light.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, viewBox, viewBox, false);
        painter.end();
        int light = 0;
        bool pastTopLeftQuarter = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Counts a pixel that is more than half opaque and lighter than grey level 120, so
                // faint edge pixels and dark strokes do not pass an icon.
                if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) > 120) {
                    ++light;
                    // On a 32 pixel canvas this needs an x or y of 16 or more. A drawing left at
                    // 16 by 16 in the corner ends at 15 and leaves the flag false.
                    pastTopLeftQuarter |= x >= image.width() / 2 || y >= image.height() / 2;
                }
            }
        }
        QVERIFY2(light > 0, qPrintable(path));
        QVERIFY2(pastTopLeftQuarter, qPrintable(path));
    }
}

void TestResources::translationsAndFonts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral("caprona_fr"), QStringLiteral(":/translations")));
    QCOMPARE(french.translate("Cpn::ToolBar", "Close"), QStringLiteral("Fermer"));
    QCoreApplication::installTranslator(&french);
    // 1536 bytes are 1.536 units of 1000, rounded to 1.54. The unit is translated while the
    // decimal point stays.
    QCOMPARE(formatDataSize(1536), QStringLiteral("1.54 ko"));
    // Taking the translator out brings "kB" back, so the unit follows what is installed at the
    // time of the call. It also keeps French out of the tests that follow.
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(formatDataSize(1536), QStringLiteral("1.54 kB"));

    // The fonts are optional at build time; when bundled they must load.
    for (const QString &font : {QStringLiteral(":/fonts/IBMPlexSansregular.ttf"),
                                QStringLiteral(":/fonts/IBMPlexMonoregular.ttf")}) {
        if (!QFile::exists(font))
            continue;
        const int id = QFontDatabase::addApplicationFont(font);
        QVERIFY2(id != -1, qPrintable(font));
        // Sans and Mono have different family names, so just their common start is compared. The
        // id check above must come first, as an id of -1 has no families and first() needs one.
        QVERIFY(QFontDatabase::applicationFontFamilies(id).first().startsWith(
            QLatin1String("IBM Plex")));
    }
}

QColor TestResources::centreColour(QWidget *widget)
{
    // At a pixel ratio of 1 the sampled point is (60, 20). The widget must have nothing drawn in
    // its centre, or the pixel would be text instead of background.
    widget->resize(120, 40);
    widget->ensurePolished();
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

void TestResources::exactAndContainedTokens()
{
    QToolBar exact;
    // Selectors on a property are evaluated when the widget is polished, so the class is set
    // before centreColour polishes it.
    exact.setProperty("class", QStringLiteral("panel__toolbar"));
    QToolBar combined;
    combined.setProperty("class", QStringLiteral("panel__toolbar toolbar__filter"));
    QCOMPARE(centreColour(&exact), QColor(QStringLiteral("#404040")));
    QVERIFY(centreColour(&combined) != QColor(QStringLiteral("#404040")));

    // toolbar__filter applies to the combination: a checked tool button in it
    // turns accent blue.
    auto *button = new QToolButton(&combined);
    button->setCheckable(true);
    // A button that is not checkable ignores setChecked, so the order of these two calls matters.
    button->setChecked(true);
    button->setText(QStringLiteral("Filter"));
    button->resize(60, 20);
    combined.addWidget(button);
    combined.show();
    const QImage image = button->grab().toImage();
    // Two pixels below the top edge is above the text, so the sample is the background.
    QCOMPARE(image.pixelColor(image.width() / 2, 2), QColor(QStringLiteral("#3689E6")));
}

void TestResources::disabledPrimaryLooksLikeDisabledSecondary()
{
    QPushButton primary;
    primary.setProperty("class", QStringLiteral("btn btn--primary"));
    QPushButton secondary;
    secondary.setProperty("class", QStringLiteral("btn btn--secondary"));
    QCOMPARE(centreColour(&primary), QColor(QStringLiteral("#3689E6")));
    primary.setEnabled(false);
    secondary.setEnabled(false);
    QCOMPARE(centreColour(&primary), QColor(QStringLiteral("#4D4D4D")));
    QCOMPARE(centreColour(&primary), centreColour(&secondary));
    // The button has no text to sample, so the text colour is read from the palette's disabled
    // group.
    QCOMPARE(primary.palette().color(QPalette::Disabled, QPalette::ButtonText),
             QColor(QStringLiteral("#999999")));
}

void TestResources::secondaryMenuButtonPart()
{
    // With a menu (popupMode 1) the button gets a separate menu part drawn
    // with the thin down arrow; without one it has none.
    auto lightPixelsOnRight = [](QToolButton *button) {
        button->setProperty("class", QStringLiteral("btn btn--secondary"));
        button->setText(QStringLiteral("Action"));
        button->resize(120, 24);
        button->ensurePolished();
        const QImage image = button->grab().toImage();
        int light = 0;
        // Scans the last 24 columns, x from 96 to 119 at a pixel ratio of 1. The text must end
        // before them, or the plain button would not count 0.
        for (int x = image.width() - 24; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                light += qGray(image.pixel(x, y)) > 150;
        return light;
    };
    QToolButton plain;
    QToolButton withMenu;
    // setMenu does not take ownership, so the button is also made the menu's parent.
    withMenu.setMenu(new QMenu(&withMenu));
    withMenu.setPopupMode(QToolButton::MenuButtonPopup);
    // Zero is needed here for the next check to mean anything: it shows that the light pixels come
    // from the menu part and not from the border or the text.
    QCOMPARE(lightPixelsOnRight(&plain), 0);
    QVERIFY(lightPixelsOnRight(&withMenu) > 0);
}

// Builds main() with a QApplication, which the widgets, pixmaps and fonts above need.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
