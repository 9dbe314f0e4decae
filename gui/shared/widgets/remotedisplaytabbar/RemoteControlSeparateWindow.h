// A top-level window of consoles taken out of a topology's tab bar, with a
// tab bar of its own over one scroll area per console. Consoles go full
// screen only through such a window: the tab bar hides and a retracting tool
// bar offers leaving full screen, USB redirection, Ctrl+Alt keys and the
// previous and next console. The window deletes itself once it shows no
// console, and closes its consoles when the topology's bar goes away.
#ifndef CPN_REMOTECONTROLSEPARATEWINDOW_H
#define CPN_REMOTECONTROLSEPARATEWINDOW_H

#include <QDialog>
#include <QPointer>

class QStackedWidget;
class QVBoxLayout;

namespace Cpn
{

class MainRemoteDisplayBar;
class RemoteDisplayBar;
class ToolBarOverlay;

class RemoteControlSeparateWindow : public QDialog
{
    Q_OBJECT

public:
    RemoteControlSeparateWindow(MainRemoteDisplayBar* mainBar, QWidget* parent = nullptr);
    ~RemoteControlSeparateWindow() override;

    // Shows the entity's console in a new tab, or selects its tab.
    void addDisplay(qlonglong entityId);
    // Enters full screen, or leaves it when full screen. When entered with
    // reattachOnExit, leaving sends the current console back to the
    // topology's bar.
    void toggleFullscreen(bool reattachOnExit);
    // Brings the window forward on the entity's tab.
    void focusDisplay(qlonglong entityId);

    RemoteDisplayBar* tabBar() const;
    QStackedWidget* stack() const;
    ToolBarOverlay* overlay() const;

Q_SIGNALS:
    void newViewRequested(int index, qlonglong idSender, qlonglong idReceiver);
    void fullscreenTabRequested(qlonglong id);

public Q_SLOTS:
    void _tabCloseRequestedSlot(int index);
    void _fullscreenById(qlonglong entityId);
    void exitFullscreen();
    void _selectPreviousFullscreen();
    void _selectNextFullscreen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString tabTitle(qlonglong entityId) const;
    void selectFullscreen(int index);
    void _mainBarDestroyedSlot();

    QVBoxLayout* m_layout = nullptr;
    QStackedWidget* m_stack = nullptr;
    RemoteDisplayBar* m_tabBar = nullptr;
    QPointer<MainRemoteDisplayBar> m_mainBar;
    ToolBarOverlay* m_overlay = nullptr;
    bool m_reattachOnExit = false;
    bool m_wasMaximized = false;
};

} // namespace Cpn

#endif // CPN_REMOTECONTROLSEPARATEWINDOW_H
