/*
 * Implements the tab bar shared by a topology and its separate windows: a tab holds an entity id
 * and a detached flag, and the consoles themselves are reached through RemoteManager by that id.
 * User actions mostly end in a signal that the bar itself handles first, removing the tab, before
 * the owner of the pages reacts to the same signal. Dragging carries a tab index and an entity id
 * to another bar of the same topology; the receiver takes the console, then tells the source that
 * its tab has moved away. Whether closing a tab also ends the connection depends on the detached
 * flag and on which bar it is, as removeTabStep decides.
 */
#include "RemoteDisplayBar.h"

#include "MainRemoteDisplayBar.h"
#include "RemoteControlSeparateWindow.h"

#include <ImageRemoteView.h>
#include <RemoteManager.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>

#include <CpnMainWindow.h>

#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QApplication>
#include <QDataStream>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

namespace Cpn
{

namespace
{

// The Qt key only names the menu entry; the scan code is what is sent. The codes are listed
// because they do not run on: F10 is 68 but F11 is 87.
struct SentKey
{
    int key;
    int scanCode;
};

// Ctrl+Alt+<key>, as PC scan codes of set 1.
const SentKey SentKeys[] = {
    {Qt::Key_F1, 59}, {Qt::Key_F2, 60},  {Qt::Key_F3, 61},  {Qt::Key_F4, 62},  {Qt::Key_F5, 63},
    {Qt::Key_F6, 64}, {Qt::Key_F7, 65},  {Qt::Key_F8, 66},  {Qt::Key_F9, 67},  {Qt::Key_F10, 68},
    {Qt::Key_F11, 87}, {Qt::Key_F12, 88}, {Qt::Key_Delete, 83},
};

// A 32-bit tab index followed by a 64-bit entity id; QDataStream writes them without padding.
const int PayloadSize = 4 + 8;

} // namespace

const char* const RemoteDisplayBar::MimeType = "caprona/remotedisplay";

// The fixed-width casts keep the layout the same whatever the size of int. Tab 2 of entity 5
// becomes twelve bytes, big-endian: 00 00 00 02, then seven zero bytes and 05.
QByteArray RemoteDisplayBar::dragPayload(int tabIndex, qlonglong entityId)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(tabIndex) << qint64(entityId);
    return bytes;
}

// Data of a length other than twelve bytes is refused. The outputs are written only on success, so
// on failure the caller's values stay as they were.
bool RemoteDisplayBar::readDragPayload(const QByteArray& bytes, int* tabIndex, qlonglong* entityId)
{
    if (bytes.size() != PayloadSize)
        return false;
    QDataStream stream(bytes);
    qint32 index = 0;
    qint64 id = 0;
    stream >> index >> id;
    if (stream.status() != QDataStream::Ok)
        return false;
    *tabIndex = index;
    *entityId = id;
    return true;
}

RemoteDisplayBar::RemoteDisplayBar(MainRemoteDisplayBar* mainBar, QWidget* parent)
    : QTabBar(parent)
    , m_contextMenu(new QMenu(this))
    , m_mainBar(mainBar)
{
    qRegisterMetaType<RemoteTabData>("RemoteTabData");
    setAcceptDrops(true);
    setProperty("class", QStringLiteral("main-toolbar"));

    // A topology's bar passes itself as mainBar before its own part is constructed, so only the
    // addresses are compared. It must not subscribe to its own signals; a window's bar does
    // subscribe.
    const bool isMain = static_cast<RemoteDisplayBar*>(mainBar) == this;
    if (!isMain && mainBar) {
        connect(mainBar, &MainRemoteDisplayBar::closeChildrenTabsRequested, this, [this](qlonglong entityId) {
            const int index = indexOfEntity(entityId);
            if (index == -1)
                return;
            // Clearing the flag keeps the close from being sent back to the topology's bar, which
            // is the one asking for it.
            setDetached(index, false);
            Q_EMIT tabCloseRequested(index);
        });
        connect(mainBar, &MainRemoteDisplayBar::nameChanged, this, &RemoteDisplayBar::updateTabName);
    }
    // Before any receiver of another object: the tab goes first, its page
    // after it, so that tab and page indexes stay equal.
    connect(this, &QTabBar::tabCloseRequested, this, &RemoteDisplayBar::closeTabStep, Qt::DirectConnection);
    connect(this, &RemoteDisplayBar::reattachTabRequested, this, &RemoteDisplayBar::reattachStep,
            Qt::DirectConnection);

    m_fullscreenAction = m_contextMenu->addAction(QObject::tr("Fullscreen Tab"));
    m_detachAction = m_contextMenu->addAction(QObject::tr("Detach Tab"));
    m_reattachAction = m_contextMenu->addAction(QObject::tr("Reattach Tab"));
    m_takeRWAction = m_contextMenu->addAction(QObject::tr("Take R/W access"));
    QMenu* keys = m_contextMenu->addMenu(QObject::tr("Send Keys"));
    for (const SentKey& key : SentKeys) {
        // Named as Qt names keys in the interface's language ("Ctrl+Alt+Del",
        // "Ctrl+Alt+Suppr").
        QAction* action = keys->addAction(
            QKeySequence(int(Qt::CTRL | Qt::ALT) | key.key).toString(QKeySequence::NativeText));
        action->setData(key.scanCode);
        const int scanCode = key.scanCode;
        connect(action, &QAction::triggered, this, [this, scanCode] { sendKey(scanCode); });
        m_keyActions.append(action);
    }
    // These are only starting values: mousePressEvent sets them for the clicked tab each time the
    // menu opens.
    m_detachAction->setEnabled(false);
    m_reattachAction->setEnabled(false);
    m_takeRWAction->setEnabled(true);
    // Checked while the console has read/write access.
    m_takeRWAction->setCheckable(true);

    // The reattach and full-screen slots are virtual, so in a topology's bar these entries run its
    // overrides.
    connect(m_detachAction, &QAction::triggered, this, &RemoteDisplayBar::_actionDetachTabSlot);
    connect(m_reattachAction, &QAction::triggered, this, &RemoteDisplayBar::_actionReattachTabSlot);
    connect(m_fullscreenAction, &QAction::triggered, this, &RemoteDisplayBar::_actionFullscreenTabSlot);
    connect(m_takeRWAction, &QAction::triggered, this,
            [this] { Q_EMIT RWTaken(remoteTabData(m_clickedTabIndex).entityId); });
    connect(this, &RemoteDisplayBar::RWTaken, this, &RemoteDisplayBar::takeReadWriteAccess);

    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance()) {
        connect(manager, &RemoteAccess::RemoteManager::spiceAgentStatusChanged, this,
                &RemoteDisplayBar::_spiceAgentStatusChangedSlot);
        // Access can change without any action in this bar, so the tooltip is refreshed whenever
        // the manager reports it.
        connect(manager, &RemoteAccess::RemoteManager::accessChanged, this, [this](qlonglong entityId) {
            for (int index = 0; index < count(); ++index) {
                if (remoteTabData(index).entityId == entityId)
                    updateAccessToolTip(index);
            }
        });
    }
}

// Closes the connection of each console still in the bar. Placeholders count too, so when a
// topology's bar goes, its consoles in separate windows are closed as well.
RemoteDisplayBar::~RemoteDisplayBar()
{
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    if (!manager)
        return;
    for (int index = 0; index < count(); ++index) {
        const qlonglong entityId = remoteTabData(index).entityId;
        if (entityId != 0)
            manager->closeConnection(entityId);
    }
}

int RemoteDisplayBar::addRemoteTab(qlonglong entityId)
{
    QString name;
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        name = manager->name(entityId);
    const int index = addTab(elideTabText(this, name));
    RemoteTabData data;
    data.entityId = entityId;
    setRemoteTabData(index, data);
    updateAccessToolTip(index);
    setCurrentIndex(index);
    return index;
}

// An index out of range, such as the -1 of a failed lookup, or a tab without console data gives a
// default RemoteTabData. Callers can therefore pass a lookup result straight in and test the
// fields.
RemoteTabData RemoteDisplayBar::remoteTabData(int index) const
{
    if (index < 0 || index >= count())
        return RemoteTabData();
    const QVariant value = tabData(index);
    if (!value.canConvert<RemoteTabData>())
        return RemoteTabData();
    return value.value<RemoteTabData>();
}

void RemoteDisplayBar::setRemoteTabData(int index, const RemoteTabData& data)
{
    setTabData(index, QVariant::fromValue(data));
}

// Tab data is stored by value, so the flag is changed on a copy that is then written back.
void RemoteDisplayBar::setDetached(int index, bool detached)
{
    if (index < 0 || index >= count())
        return;
    RemoteTabData data = remoteTabData(index);
    data.detached = detached;
    setRemoteTabData(index, data);
}

int RemoteDisplayBar::tabIndexAt(const QPoint& position) const
{
    for (int index = 0; index < count(); ++index) {
        if (tabRect(index).contains(position))
            return index;
    }
    return -1;
}

// Gives the first matching tab, or -1. Indexes shift when tabs are removed, so code that holds on
// to a console keeps its entity id and looks the index up again.
int RemoteDisplayBar::indexOfEntity(qlonglong entityId) const
{
    for (int index = 0; index < count(); ++index) {
        if (remoteTabData(index).entityId == entityId)
            return index;
    }
    return -1;
}

// Moves a console into a new window and returns that window, or null when the tab has no console,
// no view, or the bar has no main bar. It serves both kinds of bar: a topology's tab stays as a
// placeholder, while a window's tab, already marked detached, is removed from the old window.
RemoteControlSeparateWindow* RemoteDisplayBar::detachTab(int index)
{
    const RemoteTabData data = remoteTabData(index);
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    // Only a console that has a view can move.
    if (data.entityId == 0 || !m_mainBar || !manager || !manager->view(data.entityId))
        return nullptr;
    auto* window = new RemoteControlSeparateWindow(m_mainBar, nullptr);
    connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->addDisplay(data.entityId);
    if (!data.detached) {
        setDetached(index, true);
    } else {
        // reattachStep would return a detached console to the topology's bar. With the flag
        // cleared it only removes the tab, and the old window then drops the page, which the view
        // has already left.
        setDetached(index, false);
        Q_EMIT reattachTabRequested(index);
    }
    if (count() > 0)
        setCurrentIndex(0);
    window->show();
    return window;
}

void RemoteDisplayBar::closeEntityTab(qlonglong entityId)
{
    const int index = indexOfEntity(entityId);
    if (index == -1)
        return;
    // In a window's bar this limits the close to its own tab; a topology's bar goes on to close
    // the connection.
    setDetached(index, false);
    Q_EMIT tabCloseRequested(index);
}

QVector<QAction*> RemoteDisplayBar::sendKeysActions() const
{
    return m_keyActions;
}

void RemoteDisplayBar::setClickedTabIndex(int index)
{
    m_clickedTabIndex = index;
}

int RemoteDisplayBar::clickedTabIndex() const
{
    return m_clickedTabIndex;
}

MainRemoteDisplayBar* RemoteDisplayBar::mainBar() const
{
    return m_mainBar;
}

void RemoteDisplayBar::forgetMainBar()
{
    m_mainBar = nullptr;
}

// A topology's bar is its own main bar. After forgetMainBar the pointer is null, so the answer is
// false.
bool RemoteDisplayBar::isMainBar() const
{
    return static_cast<const RemoteDisplayBar*>(m_mainBar.data()) == this;
}

QMenu* RemoteDisplayBar::contextMenu() const
{
    return m_contextMenu;
}

QString RemoteDisplayBar::elideTabText(QWidget* widget, const QString& text)
{
    // The limit is 200 pixels, not characters; shorter text comes back unchanged.
    return QFontMetrics(widget->font()).elidedText(text, Qt::ElideRight, 200);
}

void RemoteDisplayBar::focusEntityTab(qlonglong entityId)
{
    const int index = indexOfEntity(entityId);
    if (index != -1)
        setCurrentIndex(index);
}

void RemoteDisplayBar::updateTabName(qlonglong entityId)
{
    const int index = indexOfEntity(entityId);
    if (index == -1)
        return;
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    setTabText(index, elideTabText(this, manager ? manager->name(entityId) : QString()));
}

// Called on the source of a drop once the receiver has taken the console. The flag is cleared so
// that the close drops the tab and page but leaves the connection running.
void RemoteDisplayBar::tabMovedAway(int index)
{
    setDetached(index, false);
    Q_EMIT tabCloseRequested(index);
}

bool RemoteDisplayBar::isDisplayTab(int index) const
{
    return index >= 0 && index < count();
}

bool RemoteDisplayBar::canDetach(int index) const
{
    // Detaching the only console of a window would just trade one window for another.
    Q_UNUSED(index)
    return count() > 1;
}

bool RemoteDisplayBar::canReattach(int index) const
{
    return remoteTabData(index).detached;
}

RemoteControlSeparateWindow* RemoteDisplayBar::_actionDetachTabSlot()
{
    return detachTab(m_clickedTabIndex);
}

void RemoteDisplayBar::_actionFullscreenTabSlot()
{
    const RemoteTabData data = remoteTabData(m_clickedTabIndex);
    if (data.detached)
        focusEntityTab(data.entityId);
    Q_EMIT toggleFullscreen();
}

void RemoteDisplayBar::_actionReattachTabSlot()
{
    Q_EMIT reattachTabRequested(m_clickedTabIndex);
}

void RemoteDisplayBar::_spiceAgentStatusChangedSlot(qlonglong entityId, bool present)
{
    const int index = indexOfEntity(entityId);
    if (index == -1)
        return;
    // An empty icon removes the one set while the agent was present.
    setTabIcon(index, present ? iconFromResource(ICON_REMOTE_VIEWER_32) : QIcon());
}

void RemoteDisplayBar::closeTabStep(int index)
{
    removeTabStep(index);
}

void RemoteDisplayBar::removeTabStep(int index)
{
    if (index < 0 || index >= count())
        return;
    // The data goes with the tab, so it is read before removeTab.
    const RemoteTabData data = remoteTabData(index);
    const bool isMain = isMainBar();
    // The console in front goes: the topology comes forward, not the next
    // console, whose tab would select its entity and leave the commands
    // just used (Stop) standing ready against a machine the user never
    // chose. The selection stays what the user made it.
    if (isMain && index == currentIndex() && index != 0)
        setCurrentIndex(0);
    removeTab(index);
    if (data.detached) {
        // A window's console belongs to the topology's bar, which closes it.
        if (!isMain && m_mainBar) {
            const int mainIndex = m_mainBar->indexOfEntity(data.entityId);
            if (mainIndex != -1)
                Q_EMIT m_mainBar->tabCloseRequested(mainIndex);
        }
        return;
    }
    // What reaches this point in a window's bar is a tab whose flag was cleared because its
    // console lives on elsewhere or is already being closed. Only the topology's bar ends the
    // connection.
    if (!isMain)
        return;
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        manager->closeConnection(data.entityId);
    if (count() > 0 && remoteTabData(currentIndex()).entityId == 0)
        setCurrentIndex(0);
}

void RemoteDisplayBar::reattachStep(int tabId)
{
    if (tabId < 0 || tabId >= count())
        return;
    // The topology's bar takes the console back before this tab goes. A tab with the flag cleared
    // is simply removed, which is how detachTab uses this step.
    const RemoteTabData data = remoteTabData(tabId);
    if (data.detached && m_mainBar)
        m_mainBar->reattachEntity(data.entityId);
    removeTab(tabId);
}

void RemoteDisplayBar::mousePressEvent(QMouseEvent* event)
{
    // Kept for the menu's slots, which run without an event of their own; -1 when the press misses
    // the tabs.
    m_clickedTabIndex = tabIndexAt(event->pos());
    switch (event->button()) {
    case Qt::RightButton:
        if (isDisplayTab(m_clickedTabIndex)) {
            m_detachAction->setEnabled(canDetach(m_clickedTabIndex));
            m_reattachAction->setEnabled(canReattach(m_clickedTabIndex));
            // While the menu runs its keys go to the console it was opened
            // on; the tab's index may change meanwhile, its entity does not.
            m_menuEntityId = remoteTabData(m_clickedTabIndex).entityId;
            RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
            m_takeRWAction->setChecked(manager && m_menuEntityId != 0 && manager->hasReadWriteAccess(m_menuEntityId));
            // exec runs its own event loop, during which the bar can be deleted. The guarded
            // pointer then turns null and the member is left alone.
            const QPointer<RemoteDisplayBar> self(this);
            m_contextMenu->exec(event->globalPos());
            if (self)
                m_menuEntityId = 0;
            return;
        }
        break;
    case Qt::MiddleButton:
        if (isDisplayTab(m_clickedTabIndex)) {
            Q_EMIT tabCloseRequested(m_clickedTabIndex);
            return;
        }
        break;
    case Qt::LeftButton: {
        m_dragStartPosition = event->pos();
        const bool isMain = isMainBar();
        const RemoteTabData data = remoteTabData(m_clickedTabIndex);
        if (isMain && data.detached) {
            // Returning here keeps the press from QTabBar, which would otherwise select the
            // placeholder.
            Q_EMIT focusOnSeparatedWindowRequested(data.entityId);
            return;
        }
        break;
    }
    default:
        break;
    }
    QTabBar::mousePressEvent(event);
}

void RemoteDisplayBar::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->pos() - m_dragStartPosition).manhattanLength() > QApplication::startDragDistance()) {
        // The tab under the original press is the one dragged, since the pointer may already be
        // over a neighbour. A press outside the tabs gives -1, whose empty data starts no drag.
        const int index = tabIndexAt(m_dragStartPosition);
        const RemoteTabData data = remoteTabData(index);
        const bool isMain = isMainBar();
        // Only a console's tab can be dragged, and in a topology's bar only
        // while the console is in it: a placeholder has nothing to move.
        if (data.entityId != 0 && isDisplayTab(index) && !(isMain && data.detached)) {
            auto* mimeData = new QMimeData;
            mimeData->setData(QLatin1String(MimeType), dragPayload(index, data.entityId));
            auto* drag = new QDrag(this);
            drag->setMimeData(mimeData);
            drag->exec(Qt::MoveAction);
        }
    }
    QTabBar::mouseMoveEvent(event);
}

void RemoteDisplayBar::wheelEvent(QWheelEvent* event)
{
    // Wheel up goes to the previous tab and wheel down to the next, without wrapping: up from tab
    // 0 gives -1, which changes nothing. For a placeholder, focusEntityTab brings its window
    // forward, while in a window's bar it simply selects the tab.
    const int candidate = event->angleDelta().y() > 0 ? currentIndex() - 1 : currentIndex() + 1;
    const RemoteTabData data = remoteTabData(candidate);
    if (data.detached)
        focusEntityTab(data.entityId);
    else if (candidate >= 0 && candidate < count())
        setCurrentIndex(candidate);
}

bool RemoteDisplayBar::acceptsTabsOf(const QObject* source) const
{
    const auto* bar = qobject_cast<const RemoteDisplayBar*>(source);
    // A console stays with its topology: its tab moves only between the bars
    // of one topology's bar and its windows.
    return bar && bar != this && m_mainBar && bar->mainBar() == m_mainBar;
}

void RemoteDisplayBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsTabsOf(event->source()) && event->mimeData()->hasFormat(QLatin1String(MimeType)))
        event->acceptProposedAction();
}

void RemoteDisplayBar::dropEvent(QDropEvent* event)
{
    if (takeDrop(qobject_cast<RemoteDisplayBar*>(event->source()), event->mimeData()))
        event->acceptProposedAction();
}

// Returns false, with nothing moved, for a null source, a bar of another topology or an unreadable
// payload.
bool RemoteDisplayBar::takeDrop(RemoteDisplayBar* source, const QMimeData* data)
{
    int tabIndex = -1;
    qlonglong entityId = 0;
    if (!acceptsTabsOf(source) || !data
        || !readDragPayload(data->data(QLatin1String(MimeType)), &tabIndex, &entityId) || entityId == 0)
        return false;
    // The order matters: the receiver takes the console over first, and only then does the source
    // drop its tab or turn it into a placeholder.
    Q_EMIT dropRemoteDisplayRequested(entityId);
    source->tabMovedAway(tabIndex);
    return true;
}

void RemoteDisplayBar::sendKey(int scanCode)
{
    // From the tab's menu, the console it was opened on; from anywhere else
    // (the full-screen tool bar), the console on screen.
    const qlonglong entityId = m_menuEntityId != 0 ? m_menuEntityId : remoteTabData(currentIndex()).entityId;
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    if (!manager || entityId == 0)
        return;
    RemoteAccess::ImageRemoteView::sendCtrlAltKey(manager->view(entityId), scanCode);
}

// The entity is looked up in the topology currently shown in the main window. If it is not found
// there, or any step on the way is null, the request is only logged.
void RemoteDisplayBar::takeReadWriteAccess(qlonglong entityId)
{
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    TopologyWidget* workspace = window ? window->topologyWidget() : nullptr;
    TopologyViewArea* area = workspace ? workspace->currentTopologyArea() : nullptr;
    VsrClient::Topology* topology = area ? area->topology() : nullptr;
    VsrClient::GenericEntity* entity = topology && entityId != 0 ? topology->entity(entityId) : nullptr;
    if (!entity) {
        qDebug().noquote() << "No entity" << entityId << "in the current topology";
        return;
    }
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        manager->takeReadWriteAccess(entity);
}

void RemoteDisplayBar::updateAccessToolTip(int index)
{
    const qlonglong entityId = remoteTabData(index).entityId;
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    if (entityId == 0 || !manager)
        return;
    setTabToolTip(index, manager->hasReadWriteAccess(entityId)
                             ? tr("Read/write access")
                             : tr("Read-only: another user has read/write access"));
}

} // namespace Cpn
