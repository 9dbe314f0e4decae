#include "GlibMainLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace Cpn {

namespace {

// The loop of the one GLib thread; owned by that thread's body.
GMainLoop *s_loop = nullptr;

gboolean quitLoop(gpointer)
{
    if (s_loop)
        g_main_loop_quit(s_loop);
    return G_SOURCE_REMOVE;
}

} // namespace

gboolean pumpQtEvents(gpointer)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return TRUE;
}

void runGlibMainLoop(QObject *application)
{
    s_loop = g_main_loop_new(nullptr, FALSE);
    const guint pump = g_timeout_add(16, pumpQtEvents, application);
    g_main_loop_run(s_loop);
    g_source_remove(pump);
    g_main_loop_unref(s_loop);
    s_loop = nullptr;
}

QThread *createGlibThread(QObject *application)
{
    return QThread::create([application] { runGlibMainLoop(application); });
}

void stopGlibThread(QThread *thread)
{
    if (!thread)
        return;
    if (thread->isRunning()) {
        // An idle source of the default context runs only inside the loop, so
        // the request cannot get lost before the loop has started.
        g_idle_add(quitLoop, nullptr);
        thread->wait();
    }
    delete thread;
}

} // namespace Cpn
