/*
 * Searches the top-level widgets for the main window by class name and connects a receiver's slots
 * to its session signals by signature text.
 */
#include "MainWindowSessions.h"

#include <QApplication>
#include <QWidget>

namespace Cpn
{

QWidget* findMainWindow()
{
    // A process that runs on a plain QCoreApplication has no widgets to search.
    if(!qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        return nullptr;
    }
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for(QWidget* window : windows)
    {
        // Also matches a class derived from the named one.
        if(window->inherits("Cpn::CpnMainWindow"))
        {
            return window;
        }
    }
    return nullptr;
}

bool followMainWindowSessions(QObject* receiver, const char* connectedSlot, const char* disconnectedSlot)
{
    QWidget* window = findMainWindow();
    if(!window)
    {
        return false;
    }
    const bool connected =
        QObject::connect(window, SIGNAL(sessionConnected(Cpn::CapronaSession*)), receiver, connectedSlot);
    const bool disconnected = QObject::connect(window, SIGNAL(sessionDisconnected()), receiver, disconnectedSlot);
    // If only one connection succeeds the result is false, yet that one stays in place.
    return connected && disconnected;
}

} // namespace Cpn
