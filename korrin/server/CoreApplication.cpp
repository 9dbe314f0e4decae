/*
 * Runs a daemon's application object and owns its logger from init() until shutdown. Qt messages
 * from any thread enter messageHandler(), which reaches the logger through _log() under a lock and
 * falls back to stderr when there is none. Leaving the event loop triggers _cleanup(), which
 * announces the shutdown, logs a last line and releases the logger.
 */
#include "CoreApplication.h"

#include "Constants.h"

#include <korrin/Instance.h>
#include <korrin/Logger.h>
#include <korrin/Logging.h>

#include <QMutexLocker>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace Korrin
{

CoreApplication::CoreApplication(int& argc, char** argv) : QCoreApplication(argc, argv)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &CoreApplication::_cleanup);
}

// A daemon that ends without leaving its event loop (its main returns
// before exec) never hears aboutToQuit: the logger goes here then.
CoreApplication::~CoreApplication()
{
    _releaseLogger();
}

void CoreApplication::init(const QHash<QString, QString>& properties)
{
    // Comes first because the configuration path read below is taken from the framework instance.
    initialize(properties);
    setApplicationName(properties.value(AppConfigName));
    setOrganizationName(properties.value(AppConfigOrganization));
    qInstallMessageHandler(messageHandler);

    QString logFile;
    QString logMethod;
    QString logFilter;
    {
        QSettings settings(Instance::instance() ? Instance::instance()->configValue() : QString(),
                           QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.beginGroup(QStringLiteral("Korrin"));
        logFile = settings.value(QStringLiteral("LogFile")).toString();
        logMethod = settings.value(QStringLiteral("LogMethod")).toString();
        logFilter = settings.value(QStringLiteral("LogFilter")).toString();
    }
    {
        // The handler is already installed, so other threads may be asking for _logger at this
        // moment; until it is set their messages go to stderr.
        QMutexLocker locker(&_loggerLock);
        _logger = Logger::create(logMethod, logFile);
    }
    // Qt expects one filter rule per line, while the setting holds them on one line:
    // "a.debug=false;b.info=true" becomes two rules.
    QLoggingCategory::setFilterRules(logFilter.replace(QLatin1Char(';'), QLatin1Char('\n')));
    qCDebug(lcKorrinApp, "%s starting.", applicationName().toLocal8Bit().constData());
    if (Instance::instance()) {
        Instance::instance()->installTranslations();
    }
}

bool CoreApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (...) {
        if (Instance::instance()) {
            Instance::instance()->handleException();
        }
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}

CoreApplication* CoreApplication::instance()
{
    // Null when the process has no application object or one of another class; messageHandler()
    // relies on that.
    return qobject_cast<CoreApplication*>(QCoreApplication::instance());
}

bool CoreApplication::_log(QtMsgType type, const QString& text)
{
    QMutexLocker locker(&_loggerLock);
    if (!_logger) {
        return false;
    }
    _logger->log(type, text);
    return true;
}

void CoreApplication::logMessage(QtMsgType type, const QString& text)
{
    _log(type, text);
}

void CoreApplication::messageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    CoreApplication* app = instance();
    if (!app || !app->_log(type, text)) {
        fprintf(stderr, "*** No logger available. Unable to log the following message:\n%s\n",
                text.toUtf8().constData());
        fflush(stderr);
    }
    if (type == QtFatalMsg) {
        std::abort();
    }
}

void CoreApplication::_cleanup()
{
    // Emitted while the logger still exists, so that directly connected slots can log their own
    // shutdown.
    emit shutdown();
    qCDebug(lcKorrinApp, "%s stopped.", applicationName().toLocal8Bit().constData());
    _releaseLogger();
}

void CoreApplication::_releaseLogger()
{
    Logger* logger = nullptr;
    {
        // Ice's threads log through the handler while the daemon stops: the
        // logger is taken from them before it goes.
        QMutexLocker locker(&_loggerLock);
        // The second caller, usually the destructor after _cleanup(), finds null and leaves.
        if (!_logger) {
            return;
        }
        qInstallMessageHandler(nullptr);
        logger = _logger;
        _logger = nullptr;
    }
    // Deleted outside the lock: by now no thread can fetch the pointer, and one that was logging
    // has left _log().
    delete logger;
}

} // namespace Korrin
