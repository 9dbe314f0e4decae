/*
 * Carries SIGTERM, SIGINT and SIGHUP from the handler into the Qt event loop through a socket
 * pair. The handler writes the signal number to one end; a notifier on the other end wakes
 * _readSignal(), which asks the application to reload or quit.
 */
#include "DaemonSignals.h"

#include "Constants.h"
#include "CoreApplication.h"

#include <korrin/Logging.h>

#include <QFileInfo>
#include <QHash>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Korrin
{

namespace
{

// Global because a signal handler receives no object: [0] is written by the handler, [1] read by
// the notifier.
int signalFds[2] = {-1, -1};

} // namespace

DaemonSignals::DaemonSignals(CoreApplication* application) :
    QObject(application),
    _application(application),
    _notifier(nullptr)
{
    if(::socketpair(AF_UNIX, SOCK_STREAM, 0, signalFds) != 0)
    {
        qCWarning(lcKorrinApp) << "DaemonSignals: no socket pair; signals keep their default action";
        return;
    }
    _notifier = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &DaemonSignals::_readSignal);

    // Installed last, when both descriptors and the notifier are ready to take a byte. SA_RESTART
    // lets interrupted system calls resume where the system supports it.
    struct sigaction action = {};
    action.sa_handler = &DaemonSignals::_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

DaemonSignals::~DaemonSignals()
{
    // The default actions return before the descriptors close, so that a late signal does not make
    // the handler write to a closed one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    delete _notifier;
    for(int& fd : signalFds)
    {
        if(fd >= 0)
        {
            ::close(fd);
            fd = -1;
        }
    }
}

QHash<QString, QString> DaemonSignals::properties(const QString& name, const QString& configFile)
{
    QHash<QString, QString> properties;
    properties.insert(AppConfigName, name);
    properties.insert(AppConfigOrganization, QStringLiteral("ostrelle"));
    if(!configFile.isEmpty())
    {
        // Made absolute against the current directory: "etc/a.ini" started in /srv gives
        // "/srv/etc/a.ini". Without a file the key is left out.
        properties.insert(AppConfigFilename, QFileInfo(configFile).absoluteFilePath());
    }
    return properties;
}

void DaemonSignals::_handler(int signal)
{
    const char byte = static_cast<char>(signal);
    // Async-signal-safe: one write, its result deliberately unused.
    const ssize_t written = ::write(signalFds[0], &byte, 1);
    (void)written;
}

void DaemonSignals::_readSignal()
{
    // Takes one byte per activation; the notifier fires again while more are waiting, so signals
    // are handled one by one.
    char byte = 0;
    if(::read(signalFds[1], &byte, 1) != 1)
    {
        return;
    }
    if(byte == SIGHUP)
    {
        emit _application->reload();
        return;
    }
    _application->quit();
}

} // namespace Korrin
