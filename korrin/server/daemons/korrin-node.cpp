// korrin-node: the framework's node daemon. Registers with the master named
// by the Ice property "MasterProxy" of its configuration file, retrying
// until the master accepts it, watches the master afterwards and registers
// again when it lost it (a restarted master has forgotten its nodes), and
// unregisters when it stops (SIGTERM, SIGINT).
//
//   korrin-node [--retry MS] [--watch MS] CONFIG.ini    (or --config CONFIG.ini)

#include <korrin/server/CoreApplication.h>
#include <korrin/server/DaemonSignals.h>
#include <korrin/server/NodeI.h>

#include <korrin/Logging.h>

#include <Ice/Ice.h>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <exception>

// Exit codes: 2 for a wrong command line, 1 when the node cannot start or when the first failed
// registration ends it under --retry 0, otherwise the result of the event loop.
int main(int argc, char** argv)
{
    Korrin::CoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korrin node daemon"));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringList{QStringLiteral("c"), QStringLiteral("config")},
                                          QStringLiteral("The daemon's INI configuration file."),
                                          QStringLiteral("file"));
    const QCommandLineOption retryOption(QStringLiteral("retry"),
                                         QStringLiteral("Milliseconds between two registration attempts; 0 stops "
                                                        "after the first failure (default 2000)."),
                                         QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption watchOption(QStringLiteral("watch"),
                                         QStringLiteral("Milliseconds between two checks that the master still "
                                                        "answers; 0 never checks (default 5000)."),
                                         QStringLiteral("ms"), QStringLiteral("5000"));
    parser.addOption(configOption);
    parser.addOption(retryOption);
    parser.addOption(watchOption);
    parser.addPositionalArgument(QStringLiteral("config"), QStringLiteral("The daemon's INI configuration file."));
    parser.process(app);
    QString config = parser.value(configOption);
    // The option wins over the positional argument. Two or more positional arguments leave the
    // path empty and lead to the usage message.
    if(config.isEmpty() && parser.positionalArguments().size() == 1)
    {
        config = parser.positionalArguments().first();
    }
    if(config.isEmpty() || !QFileInfo::exists(config))
    {
        std::fprintf(stderr, "usage: korrin-node [--retry MS] CONFIG.ini (an existing file)\n");
        return 2;
    }
    // toInt gives 0 for text that is not a number, and 0 has a meaning for both options. Without
    // the flags, --retry abc would silently mean stopping after the first failure.
    bool retryOk = false;
    const int retry = parser.value(retryOption).toInt(&retryOk);
    bool watchOk = false;
    const int watch = parser.value(watchOption).toInt(&watchOk);
    if(!retryOk || retry < 0 || !watchOk || watch < 0)
    {
        std::fprintf(stderr, "korrin-node: --retry and --watch take a number of milliseconds\n");
        return 2;
    }

    app.init(Korrin::DaemonSignals::properties(QStringLiteral("korrin-node"), config));
    Korrin::DaemonSignals signalWatcher(&app);

    // Declared outside the try block so that the handler can tell a failed constructor, which
    // leaves it null, from a failed activation, which leaves a node to delete.
    Korrin::NodeI* node = nullptr;
    try
    {
        node = new Korrin::NodeI;
        node->adapter()->activate();
    }
    catch(const std::exception& ex)
    {
        std::fprintf(stderr, "korrin-node: cannot start: %s\n", ex.what());
        if(node)
        {
            // Fetched before the node is deleted, since the node cannot be asked for it
            // afterwards, and destroyed last.
            const Ice::CommunicatorPtr communicator = node->communicator();
            delete node;
            communicator->destroy();
        }
        return 1;
    }
    const Ice::CommunicatorPtr communicator = node->communicator();

    int status = 0;
    // The two timers take turns: attempt runs until the master accepts the node and then starts
    // watcher; watcher stops itself and starts attempt again when the master is lost. They are not
    // active together.
    QTimer attempt;
    attempt.setSingleShot(true);
    QTimer watcher;
    watcher.setInterval(watch);
    QObject::connect(&watcher, &QTimer::timeout, [&]() {
        QString lost;
        try
        {
            // A master that restarted answers, but has forgotten its nodes.
            // Bounded by the master proxy's invocation timeout.
            const Korrin::NodeInfoMap nodes = node->master()->getNodeInfoMap();
            if(nodes.find(node->getName()) == nodes.end())
            {
                lost = QStringLiteral("the master does not know this node any more");
            }
        }
        catch(const std::exception& ex)
        {
            lost = QString::fromUtf8(ex.what());
        }
        if(!lost.isEmpty())
        {
            qCWarning(lcKorrinNode).noquote() << QStringLiteral("Lost the master (%1): registering again").arg(lost);
            watcher.stop();
            attempt.start(0);
        }
    });
    QObject::connect(&attempt, &QTimer::timeout, [&]() {
        if(node->connectToMaster())
        {
            std::printf("korrin-node: registered with the master as %s\n", qPrintable(node->getName()));
            std::fflush(stdout);
            // An interval of 0 would make the timer fire on each pass of the event loop, so 0 has
            // to mean that the watcher is never started.
            if(watch > 0)
            {
                watcher.start();
            }
            return;
        }
        if(retry == 0)
        {
            // quit() ends the loop with 0, so the failure is kept separately and takes precedence
            // in the return value.
            status = 1;
            app.quit();
            return;
        }
        attempt.start(retry);
    });
    // Runs the first attempt from inside the event loop. Called directly before exec(), the quit()
    // in the handler would have no loop to end.
    attempt.start(0);

    const int loop = app.exec();
    // No timer handler can run once the loop has returned, so the node they refer to can go. The
    // communicator follows, held by the copy taken above.
    delete node;
    try
    {
        // A failure here is ignored: the daemon is ending and its exit code is already settled.
        communicator->destroy();
    }
    catch(const Ice::Exception&)
    {
    }
    return status != 0 ? status : loop;
}
