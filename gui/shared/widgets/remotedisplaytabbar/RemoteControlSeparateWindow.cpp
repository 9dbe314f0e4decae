/*
 * Pairs a tab bar with a stack of scroll areas, where tab i and page i belong to the same console.
 * Both are added together in addDisplay and removed together: a close or reattach signal first
 * makes the bar drop its tab, then reaches _tabCloseRequestedSlot, which drops the page and ends
 * the window when none is left. The topology's bar drives the window through signals that carry an
 * entity id, and a window without that entity ignores them. Full screen hides the tab bar and puts
 * a tool bar overlay in its place until exitFullscreen restores it.
 */
#include "RemoteControlSeparateWindow.h"

#include "MainRemoteDisplayBar.h"
#include "RemoteDisplayBar.h"

#include <RemoteManager.h>
#include <RemoteView.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>
#include <ScrollAreaResizeEater.h>
#include <ToolBarOverlay.h>
#include <TopologyContainer.h>
#include <TopologyWidget.h>

#include <CpnMainWindow.h>

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Cpn
{

RemoteControlSeparateWindow::RemoteControlSeparateWindow(MainRemoteDisplayBar* mainBar, QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_mainBar(mainBar)
{
    setWindowTitle(QObject::tr("Remote Control Manager"));
    setBackgroundRole(QPalette::ToolTipBase);
    setWindowIcon(iconFromResource(ICON_APP_32));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tabBar = new RemoteDisplayBar(mainBar, this);
    m_tabBar->setTabsClosable(true);
    m_layout->addWidget(m_tabBar);
    m_tabBar->show();
    m_stack = new QStackedWidget(this);
    m_layout->addWidget(m_stack);

    // The bar connected its own close and reattach handlers while it was constructed, so they run
    // before the slots connected here. That order lets the page be looked up by the index its tab
    // had.
    connect(m_tabBar, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, &RemoteControlSeparateWindow::_tabCloseRequestedSlot);
    // Reattaching shares the close slot because the page goes in the same way; what happens to the
    // console itself is settled by the bar beforehand.
    connect(m_tabBar, &RemoteDisplayBar::reattachTabRequested, this,
            &RemoteControlSeparateWindow::_tabCloseRequestedSlot);
    connect(m_tabBar, &RemoteDisplayBar::dropRemoteDisplayRequested, this, &RemoteControlSeparateWindow::addDisplay);
    connect(m_tabBar, &RemoteDisplayBar::toggleFullscreen, this, [this] { toggleFullscreen(false); });
    // These signals reach every window of the topology's bar, and each receiver looks the entity
    // up in its own tabs.
    if (mainBar) {
        connect(mainBar, &RemoteDisplayBar::focusOnSeparatedWindowRequested, this,
                &RemoteControlSeparateWindow::focusDisplay);
        connect(mainBar, &RemoteDisplayBar::fullscreenOnSeparatedWindowRequested, this,
                &RemoteControlSeparateWindow::_fullscreenById);
        connect(mainBar, &QObject::destroyed, this, &RemoteControlSeparateWindow::_mainBarDestroyedSlot);
    }
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance()) {
        connect(manager, &RemoteAccess::RemoteManager::nameChanged, this, [this](qlonglong id) {
            for (int index = 0; index < m_tabBar->count(); ++index) {
                if (m_tabBar->remoteTabData(index).entityId == id)
                    m_tabBar->setTabText(index, tabTitle(id));
            }
        });
    }
}

RemoteControlSeparateWindow::~RemoteControlSeparateWindow() = default;

RemoteDisplayBar* RemoteControlSeparateWindow::tabBar() const
{
    return m_tabBar;
}

QStackedWidget* RemoteControlSeparateWindow::stack() const
{
    return m_stack;
}

ToolBarOverlay* RemoteControlSeparateWindow::overlay() const
{
    return m_overlay;
}

void RemoteControlSeparateWindow::addDisplay(qlonglong entityId)
{
    // An entity has at most one tab in a window, so a repeated request only selects it.
    const int existing = m_tabBar->indexOfEntity(entityId);
    if (existing != -1) {
        m_tabBar->setCurrentIndex(existing);
        return;
    }
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    RemoteAccess::RemoteView* view = manager && entityId != 0 ? manager->view(entityId) : nullptr;
    // No console to show: a drag from a tab without one, or a view gone.
    if (!view)
        return;
    // The view has to leave the topology's container before a page of this window takes it over.
    TopologyContainer::releaseView(view);
    auto* scrollArea = new QScrollArea(m_stack);
    new ScrollAreaResizeEater(scrollArea, view);
    new QVBoxLayout(scrollArea->viewport());
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->setWidget(view);
    view->show();
    // The page goes in before its tab: the first tab added to an empty bar becomes current at
    // once, and that signal selects the page of the same index.
    m_stack->addWidget(scrollArea);

    // The window follows the console added last, with a floor of 640 by 480. A 1024x768 view gives
    // a width of 1029 and a height of 768 plus the tab bar; a 320x200 view gives 645 and 480 plus
    // the tab bar.
    resize(std::max(view->width(), 640) + 5, m_tabBar->sizeHint().height() + std::max(view->height(), 480));

    const int index = m_tabBar->addTab(tabTitle(entityId));
    RemoteTabData data;
    data.entityId = entityId;
    // In a window's bar this flag is the normal state: closing such a tab makes the topology's bar
    // close the console too. Code that wants only the tab gone clears the flag first.
    data.detached = true;
    m_tabBar->setRemoteTabData(index, data);
    m_tabBar->updateAccessToolTip(index);
    m_tabBar->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
}

QString RemoteControlSeparateWindow::tabTitle(qlonglong entityId) const
{
    QPair<QString, QString> names;
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        names = manager->names(entityId);
    // Both names go into one arg call, so a percent sequence inside the first name is not replaced
    // by the second. Names "vm1" and "web" give "vm1 (web)".
    return QStringLiteral("%1 (%2)")
        .arg(RemoteDisplayBar::elideTabText(m_tabBar, names.first),
             RemoteDisplayBar::elideTabText(m_tabBar, names.second));
}

void RemoteControlSeparateWindow::toggleFullscreen(bool reattachOnExit)
{
    if (isFullScreen()) {
        exitFullscreen();
        return;
    }
    showFullScreen();
    m_tabBar->hide();

    m_overlay = new ToolBarOverlay(this);
    auto* leave = new QAction(tr("fullscreen"), m_overlay);
    connect(leave, &QAction::triggered, this, &RemoteControlSeparateWindow::exitFullscreen);
    m_overlay->addAction(leave, ICON_FULLSCREEN_ON_16);

    CpnMainWindow* window = CpnMainWindow::mainWindow();
    if (TopologyWidget* workspace = window ? window->topologyWidget() : nullptr)
        m_overlay->addAction(workspace->usbRedirectionAction(), GRAPHIC_USB_ACTIVE);

    // The menu reuses the tab bar's own key actions. No tab menu is open when they fire from here,
    // so the keys go to the console of the current tab.
    auto* keys = new QAction(tr("Send keys"), m_overlay);
    auto* keysMenu = new QMenu(m_overlay);
    for (QAction* action : m_tabBar->sendKeysActions())
        keysMenu->addAction(action);
    keys->setMenu(keysMenu);
    m_overlay->addAction(keys, ICON_KEYBOARD_32);

    auto* previous = new QAction(tr("Previous tab"), m_overlay);
    connect(previous, &QAction::triggered, this, &RemoteControlSeparateWindow::_selectPreviousFullscreen);
    m_overlay->addAction(previous, ICON_ARROW_LEFT_14);
    auto* next = new QAction(tr("Next tab"), m_overlay);
    connect(next, &QAction::triggered, this, &RemoteControlSeparateWindow::_selectNextFullscreen);
    m_overlay->addAction(next, ICON_ARROW_RIGHT_14);

    m_overlay->show();
    m_reattachOnExit = reattachOnExit;

    // Scroll bars and frame would take space from the console, and the focus makes typed keys
    // reach it straight away.
    if (auto* page = qobject_cast<QScrollArea*>(m_stack->currentWidget())) {
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page->setFrameShape(QFrame::NoFrame);
        if (page->widget())
            page->widget()->setFocus(Qt::OtherFocusReason);
    }
}

void RemoteControlSeparateWindow::exitFullscreen()
{
    showNormal();
    // This can remove the last page and schedule the window's deletion. Deletion waits for the
    // event loop, so the members used below are still valid, and the cast further down yields null
    // when no page remains.
    if (m_reattachOnExit && m_stack->count() > 0)
        Q_EMIT m_tabBar->reattachTabRequested(m_stack->currentIndex());
    m_tabBar->show();
    delete m_overlay;
    m_overlay = nullptr;
    if (auto* page = qobject_cast<QScrollArea*>(m_stack->currentWidget())) {
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        page->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        page->setFrameShape(QFrame::Box);
        page->viewport()->setBackgroundRole(QPalette::ToolTipBase);
        if (page->widget())
            page->widget()->setFocus(Qt::OtherFocusReason);
    }
}

void RemoteControlSeparateWindow::focusDisplay(qlonglong entityId)
{
    const int index = m_tabBar->indexOfEntity(entityId);
    if (index == -1)
        return;
    // A minimized window still carries its maximized state, so it comes back the way it was.
    if (isMinimized()) {
        if (windowState() & Qt::WindowMaximized)
            showMaximized();
        else
            showNormal();
    }
    raise();
    activateWindow();
    m_tabBar->setCurrentIndex(index);
}

void RemoteControlSeparateWindow::selectFullscreen(int index)
{
    focusDisplay(m_tabBar->remoteTabData(index).entityId);
    // Actions that work on the clicked tab then follow the console on screen.
    m_tabBar->setClickedTabIndex(index);
}

void RemoteControlSeparateWindow::_selectPreviousFullscreen()
{
    const int pages = m_stack->count();
    if (pages < 2)
        return;
    const int current = m_stack->currentIndex();
    // Wraps round: with three pages, page 0 is preceded by page 2.
    selectFullscreen(current == 0 ? pages - 1 : current - 1);
}

void RemoteControlSeparateWindow::_selectNextFullscreen()
{
    const int pages = m_stack->count();
    if (pages < 2)
        return;
    const int current = m_stack->currentIndex();
    // Wraps round: with three pages, page 2 is followed by page 0.
    selectFullscreen(current == pages - 1 ? 0 : current + 1);
}

void RemoteControlSeparateWindow::_fullscreenById(qlonglong entityId)
{
    if (m_tabBar->indexOfEntity(entityId) != -1)
        toggleFullscreen(false);
}

void RemoteControlSeparateWindow::_tabCloseRequestedSlot(int index)
{
    // The tab is already gone here; index is the place it had, which its page still holds.
    if (QWidget* page = m_stack->widget(index))
        m_stack->removeWidget(page);
    if (m_stack->count() == 0) {
        close();
        deleteLater();
    }
}

void RemoteControlSeparateWindow::_mainBarDestroyedSlot()
{
    // The topology's bar closed these consoles: only the window goes. The
    // bar is half destroyed by now and must not be reached as a main bar.
    m_tabBar->forgetMainBar();
    // With the flag cleared the bar just drops the tab. Each emission removes tab 0, so the loop
    // ends.
    while (m_tabBar->count() > 0) {
        RemoteTabData data = m_tabBar->remoteTabData(0);
        data.detached = false;
        m_tabBar->setRemoteTabData(0, data);
        Q_EMIT m_tabBar->tabCloseRequested(0);
    }
    close();
    deleteLater();
}

void RemoteControlSeparateWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape, and that would end the consoles.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void RemoteControlSeparateWindow::closeEvent(QCloseEvent* event)
{
    // The count is taken first because every emission removes a tab, which also makes index 0 the
    // right one each time. The tabs are detached, so their consoles are closed through the
    // topology's bar, and the last one schedules the window's deletion.
    const int tabs = m_tabBar->count();
    for (int i = 0; i < tabs; ++i)
        Q_EMIT m_tabBar->tabCloseRequested(0);
    event->accept();
}

} // namespace Cpn
