// The administration's pages and models follow the logins and logouts that
// the application's main window announces. The GUI core does not link the
// application shell, so the window is found at run time by its class name
// and its two signals are connected by signature:
//   sessionConnected(Cpn::CapronaSession*) and sessionDisconnected().
#ifndef CPN_MAINWINDOWSESSIONS_H
#define CPN_MAINWINDOWSESSIONS_H

class QObject;
class QWidget;

namespace Cpn
{

// The top-level widget of class "Cpn::CpnMainWindow"; null when there is none.
QWidget* findMainWindow();

// Connects the main window's sessionConnected and sessionDisconnected to the
// receiver's members, given with SLOT(); false when there is no main window.
bool followMainWindowSessions(QObject* receiver, const char* connectedSlot, const char* disconnectedSlot);

} // namespace Cpn

#endif // CPN_MAINWINDOWSESSIONS_H
