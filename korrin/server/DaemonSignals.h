// Turns the operating system's signals into Qt events of a framework
// daemon: SIGTERM and SIGINT end the event loop (so that shutdown() runs and
// the daemon unregisters cleanly), SIGHUP emits CoreApplication::reload().
// The handler only writes one byte into a socket pair; everything else
// happens in the main thread.

#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace Korrin
{

class CoreApplication;

class DaemonSignals : public QObject
{
    Q_OBJECT

public:
    /// Installs the handlers; one object per process.
    explicit DaemonSignals(CoreApplication* application);
    ~DaemonSignals() override;

    /// The property hash of a daemon named name with the configuration file
    /// configFile (made absolute), organisation "ostrelle".
    static QHash<QString, QString> properties(const QString& name, const QString& configFile);

private slots:
    void _readSignal();

private:
    static void _handler(int signal);

    CoreApplication* _application;
    QSocketNotifier* _notifier;
};

} // namespace Korrin
