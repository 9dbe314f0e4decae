// A tab bar of consoles. A topology's bar (MainRemoteDisplayBar) lists the
// consoles opened in the topology's container; a separate window has a bar
// of its own for the consoles taken out of the topology's bar. Tabs are
// dragged between bars ("caprona/remotedisplay"), and a context menu
// detaches, reattaches, shows full screen, takes read/write access and sends
// Ctrl+Alt key combinations to the console.
//
// Closing a console's tab anywhere closes it everywhere: a window's tab
// closes the topology bar's tab of the same entity, and the topology bar
// closes the connection once and makes the windows drop their tabs of it.
#ifndef CPN_REMOTEDISPLAYBAR_H
#define CPN_REMOTEDISPLAYBAR_H

#include "RemoteTabData.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QTabBar>
#include <QVector>

class QAction;
class QMenu;
class QMimeData;

namespace Cpn
{

class MainRemoteDisplayBar;
class RemoteControlSeparateWindow;

class RemoteDisplayBar : public QTabBar
{
    Q_OBJECT

public:
    // The drag format of a console tab: the source tab index (32 bits) and
    // the entity id (64 bits), big-endian.
    static const char* const MimeType;
    static QByteArray dragPayload(int tabIndex, qlonglong entityId);
    // False when the bytes are not a whole payload.
    static bool readDragPayload(const QByteArray& bytes, int* tabIndex, qlonglong* entityId);

    // A window's bar working with mainBar; a topology's bar passes itself.
    RemoteDisplayBar(MainRemoteDisplayBar* mainBar, QWidget* parent);
    ~RemoteDisplayBar() override;

    // Appends a current tab for the entity's console and returns its index.
    int addRemoteTab(qlonglong entityId);
    // Entity 0 and not detached for a tab without data or out of range.
    RemoteTabData remoteTabData(int index) const;
    void setRemoteTabData(int index, const RemoteTabData& data);
    int tabIndexAt(const QPoint& position) const;
    // -1 when no tab shows the entity.
    int indexOfEntity(qlonglong entityId) const;
    // Moves the tab's console into a new separate window, shown; null when
    // the tab shows no console.
    RemoteControlSeparateWindow* detachTab(int index);
    void closeEntityTab(qlonglong entityId);
    // The tab's tool tip says whether its console is read-only.
    void updateAccessToolTip(int index);
    QVector<QAction*> sendKeysActions() const;
    void setClickedTabIndex(int index);
    int clickedTabIndex() const;
    MainRemoteDisplayBar* mainBar() const;
    // Forgets the topology's bar, which is being destroyed: from its
    // destroyed() signal on it is no MainRemoteDisplayBar any more.
    void forgetMainBar();
    // A topology's bar, not a window's.
    bool isMainBar() const;
    QMenu* contextMenu() const;

    static QString elideTabText(QWidget* widget, const QString& text);

    virtual void focusEntityTab(qlonglong entityId);
    virtual void updateTabName(qlonglong entityId);
    // The tab's console went to another bar.
    virtual void tabMovedAway(int index);
    virtual bool isDisplayTab(int index) const;
    virtual bool canDetach(int index) const;
    virtual bool canReattach(int index) const;

    // Whether a tab dragged from that bar may be dropped here: only a bar
    // of the same topology's console tabs.
    bool acceptsTabsOf(const QObject* source) const;
    // Takes a tab dropped from that bar (the drag's data); false when the
    // drop is refused.
    bool takeDrop(RemoteDisplayBar* source, const QMimeData* data);

Q_SIGNALS:
    void attachEntityToTab(qlonglong entityId, int tabId);
    void reattachTabRequested(int tabId);
    void dropRemoteDisplayRequested(qlonglong entityId);
    void toggleFullscreen();
    void focusOnSeparatedWindowRequested(qlonglong entityId);
    void fullscreenOnSeparatedWindowRequested(qlonglong entityId);
    void RWTaken(qlonglong entityId);

public Q_SLOTS:
    RemoteControlSeparateWindow* _actionDetachTabSlot();
    virtual void _actionFullscreenTabSlot();
    virtual void _actionReattachTabSlot();
    virtual void _spiceAgentStatusChangedSlot(qlonglong entityId, bool present);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The close steps every bar runs before the receivers of other objects.
    virtual void closeTabStep(int index);
    void removeTabStep(int index);
    void reattachStep(int tabId);
    void setDetached(int index, bool detached);
    void sendKey(int scanCode);
    void takeReadWriteAccess(qlonglong entityId);

    int m_clickedTabIndex = 0;
    QMenu* m_contextMenu = nullptr;
    QAction* m_detachAction = nullptr;
    QAction* m_fullscreenAction = nullptr;
    QAction* m_reattachAction = nullptr;
    QAction* m_takeRWAction = nullptr;
    QVector<QAction*> m_keyActions;
    // A topology's bar points to itself; the windows' bars may outlive it.
    QPointer<MainRemoteDisplayBar> m_mainBar;
    QPoint m_dragStartPosition;
    // The console of the tab whose menu runs; 0 while no menu runs.
    qlonglong m_menuEntityId = 0;
};

} // namespace Cpn

#endif // CPN_REMOTEDISPLAYBAR_H
