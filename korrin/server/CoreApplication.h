#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QRecursiveMutex>
#include <QString>

namespace Korrin
{

class Logger;

/// The application object of a framework daemon: init() creates the
/// framework instance, names the application, routes Qt's message log into
/// the logger configured in the daemon's INI file and applies its filter
/// rules. Exceptions escaping an event's dispatch are handed to the
/// framework instance and never end the event loop.
class CoreApplication : public QCoreApplication
{
    Q_OBJECT

public:
    CoreApplication(int& argc, char** argv);
    ~CoreApplication() override;

    void init(const QHash<QString, QString>& properties);

    bool notify(QObject* receiver, QEvent* event) override;

    static CoreApplication* instance();
    void logMessage(QtMsgType type, const QString& text);
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

signals:
    void reload();
    void shutdown();

private slots:
    void _cleanup();

private:
    // Hands a message to the logger; false when there is none.
    bool _log(QtMsgType type, const QString& text);
    // Stops routing the message log and deletes the logger, once.
    void _releaseLogger();

    // Guards _logger, which any thread's messages reach; recursive, as the
    // logger may itself log.
    QRecursiveMutex _loggerLock;
    Logger* _logger = nullptr;
};

} // namespace Korrin
