#ifndef CPN_GLIBMAINLOOP_H
#define CPN_GLIBMAINLOOP_H

// The GLib main-loop thread. The SPICE client library makes progress only
// while a GLib main loop runs the default main context; this thread runs that
// loop and, every 16 ms, delivers the Qt events of the objects living in it.

#include <glib.h>

class QObject;
class QThread;

namespace Cpn {

// The thread's body: runs a GLib main loop on the default main context until
// stopGlibThread() quits it.
void runGlibMainLoop(QObject *application);

// The 16 ms pump: processes the pending Qt events of the calling thread.
gboolean pumpQtEvents(gpointer userData);

// A thread (not started) whose body is runGlibMainLoop(application).
QThread *createGlibThread(QObject *application);

// Quits the loop and joins the thread; safe whether the loop already runs or
// not. The thread object is deleted.
void stopGlibThread(QThread *thread);

} // namespace Cpn

#endif // CPN_GLIBMAINLOOP_H
