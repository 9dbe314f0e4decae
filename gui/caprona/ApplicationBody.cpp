#include "ApplicationBody.h"

#include <common/PlatformVersion.h>

#include "CpnMainWindow.h"
#include "GlibMainLoop.h"

#include <korrin/Application.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QtPlugin>

#include <fontconfig/fontconfig.h>

// The icon engine of ".svgh" icons, before any icon is built.
Q_IMPORT_PLUGIN(LibrsvgIconEnginePlugin)

// Q_INIT_RESOURCE must be used outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(translations);
    Q_INIT_RESOURCE(gui);
    Q_INIT_RESOURCE(style);
}

namespace Cpn {

namespace {

// The settings file holds the user's connection history: owner only.
void protectSettingsFile()
{
    // Created empty when missing, so that every later save keeps the mode.
    const QString fileName = QSettings().fileName();
    if (!QFileInfo::exists(fileName)) {
        QDir().mkpath(QFileInfo(fileName).path());
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
    }
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

void installApplicationFonts()
{
    static const char *const fonts[] = {"IBMPlexSansregular.ttf", "IBMPlexMonoregular.ttf"};
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/fonts");
    const bool haveFolder = QDir().mkpath(folder);
    if (haveFolder)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // librsvg lays SVG text out through Pango and fontconfig, which know
    // nothing of the fonts Qt loads from the resources and cannot read them:
    // each font is copied to the cache and given to fontconfig, from which Qt
    // takes it too. Without a copy, Qt alone gets it from the resources.
    for (const char *name : fonts) {
        const QString resource = QStringLiteral(":/fonts/") + QLatin1String(name);
        QFile source(resource);
        if (haveFolder && source.open(QIODevice::ReadOnly)) {
            const QByteArray data = source.readAll();
            const QString copy = folder + QLatin1Char('/') + QLatin1String(name);
            QFile target(copy);
            const bool current = target.size() == data.size() && target.open(QIODevice::ReadOnly)
                                 && target.readAll() == data;
            target.close();
            QSaveFile writer(copy);
            // Qt's font database takes fontconfig's fonts, these among them.
            if ((current
                 || (writer.open(QIODevice::WriteOnly) && writer.write(data) == data.size() && writer.commit()))
                && FcConfigAppFontAddFile(nullptr,
                                          reinterpret_cast<const FcChar8 *>(QFile::encodeName(copy).constData())))
                continue;
        }
        QFontDatabase::addApplicationFont(resource);
    }
}

QString recordedApplicationVersion()
{
    const Korrin::VersionInfo &record = platformVersionInfo();
    return applicationVersionText(record.version, record.revision);
}

QString applicationVersionText(const QString &version, const QString &revision)
{
    if (revision.isEmpty())
        return version;
    return version + QStringLiteral(" (rev %1)").arg(revision);
}

QPalette createApplicationPalette()
{
    QPalette palette = QApplication::palette();
    const auto grey = [](int n) { return QColor(n, n, n); };
    const auto set = [&palette](QPalette::ColorRole role, const QColor &active, const QColor &inactive,
                                const QColor &disabled) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, inactive);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    const auto same = [&set](QPalette::ColorRole role, const QColor &color) {
        set(role, color, color, QColor(color.darker(105).rgb()));
    };
    same(QPalette::Window, grey(89));
    same(QPalette::WindowText, Qt::white);
    same(QPalette::Base, grey(38));
    same(QPalette::AlternateBase, grey(64));
    set(QPalette::ToolTipBase, Qt::black, Qt::black, Qt::black);
    set(QPalette::ToolTipText, Qt::white, Qt::white, Qt::white);
    same(QPalette::Text, grey(192));
    same(QPalette::Button, grey(77));
    same(QPalette::ButtonText, Qt::white);
    set(QPalette::Highlight, QColor(54, 137, 230), grey(128), QColor(grey(128).darker(105).rgb()));
    same(QPalette::HighlightedText, Qt::white);
    return palette;
}

void installApplicationTranslators()
{
    Korrin::Instance::instance()->loadTranslation(QStringLiteral("caprona_"), QStringLiteral(":/translations"));
    Korrin::Instance::instance()->loadTranslation(QStringLiteral("vsrcommon_"), QStringLiteral(":/translations"));
}

void applyLogFilter(const QString &logFilter)
{
    if (logFilter.isEmpty())
        return;
    QMessageLogger(nullptr, 0, nullptr).info() << "Using QLoggingCategory::setFilterRules: " << logFilter;
    QString rules = logFilter;
    rules.replace(QLatin1Char(';'), QLatin1Char('\n'));
    QLoggingCategory::setFilterRules(rules);
}

void installApplicationLook(QApplication *application)
{
    QApplication::setStyle(QStringLiteral("fusion"));
    QApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
    const QPalette palette = createApplicationPalette();

    QFile styleFile(QStringLiteral(":/styles/style.css"));
    if (!styleFile.open(QIODevice::ReadOnly))
        QMessageLogger(nullptr, 0, nullptr).warning() << QObject::tr("Unable to open style.css");
    QByteArray style = styleFile.readAll();
    const int nul = style.indexOf('\0');
    if (nul >= 0)
        style.truncate(nul);
    application->setStyleSheet(QString::fromUtf8(style));
    QApplication::setPalette(palette);
    styleFile.close();

    installApplicationFonts();
    QFont font(QStringLiteral("IBM Plex Sans"), 10, 50, false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QFont applied = QApplication::font();
    applied.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(applied);
}

int runApplication(int argc, char **argv)
{
    // QApplication keeps a reference to argc: it must outlive the object.
    static int s_argc;
    s_argc = argc;

    initResources();

    // The GLib default main context belongs to the GLib thread, as the SPICE
    // library needs; Qt's own GLib-based event dispatcher would iterate that
    // context in the GUI thread too, so Qt uses its plain Unix dispatcher.
    qputenv("QT_NO_GLIB", "1");

    QHash<QString, QString> config;
    config.insert(QStringLiteral("appConfigName"), QStringLiteral("caprona"));
    config.insert(QStringLiteral("appConfigOrganization"), QStringLiteral("ostrelle"));
    Korrin::Application *application = createApplication(s_argc, argv, config);
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    protectSettingsFile();

    installApplicationTranslators();

    QCoreApplication::setApplicationVersion(recordedApplicationVersion());
    installApplicationLook(application);

    QPixmapCache::setCacheLimit(102400);

    {
        QSettings settings;
        applyLogFilter(settings.value(QStringLiteral("LogFilter")).toString());
    }

    CpnMainWindow *window = CpnMainWindow::instance(nullptr);
    window->glibThread = createGlibThread(application);
    window->glibThread->start(QThread::InheritPriority);
    QThread *glibThread = window->glibThread;

    const int result = QApplication::exec();

    delete window;
    // The GLib thread pumps Qt events with the application object: it stops
    // before that object goes.
    stopGlibThread(glibThread);
    delete application;
    return result;
}

} // namespace Cpn
