/*
 * Keeps a topology's tabs in step with consoles that move between its pages and separate windows.
 * The detached flag in a tab's data decides the path: when set, requests for focus or full screen
 * go out as signals to the windows; when clear, the bar acts itself. Moving a console out or back
 * flips the flag and leaves the tab in place, so its neighbours keep their indexes.
 */
#include "MainRemoteDisplayBar.h"

#include "RemoteControlSeparateWindow.h"

#include <RemoteManager.h>

namespace Cpn
{

MainRemoteDisplayBar::MainRemoteDisplayBar(bool mosaicEnabled, QWidget* parent)
    : RemoteDisplayBar(this, parent)
    , m_fixedTabCount(mosaicEnabled ? 2 : 1)
{
    connect(this, &RemoteDisplayBar::dropRemoteDisplayRequested, this, &MainRemoteDisplayBar::reattachEntity);
}

MainRemoteDisplayBar::~MainRemoteDisplayBar() = default;

int MainRemoteDisplayBar::fixedTabCount() const
{
    return m_fixedTabCount;
}

void MainRemoteDisplayBar::reattachEntity(qlonglong entityId)
{
    const int index = indexOfEntity(entityId);
    if (index == -1 || !isDisplayTab(index))
        return;
    setDetached(index, false);
    // The console is back in its page before the page is shown.
    Q_EMIT attachEntityToTab(entityId, index);
    setCurrentIndex(index);
}

void MainRemoteDisplayBar::focusEntityTab(qlonglong entityId)
{
    const int index = indexOfEntity(entityId);
    if (index == -1)
        return;
    if (remoteTabData(index).detached)
        Q_EMIT focusOnSeparatedWindowRequested(entityId);
    else
        setCurrentIndex(index);
}

void MainRemoteDisplayBar::updateTabName(qlonglong entityId)
{
    RemoteDisplayBar::updateTabName(entityId);
    const int index = indexOfEntity(entityId);
    if (index != -1 && remoteTabData(index).detached)
        Q_EMIT nameChanged(entityId);
}

void MainRemoteDisplayBar::tabMovedAway(int index)
{
    if (!isDisplayTab(index))
        return;
    setDetached(index, true);
    setCurrentIndex(0);
}

bool MainRemoteDisplayBar::isDisplayTab(int index) const
{
    // With the mosaic on, tabs 0 and 1 are fixed, so in a bar of five tabs only 2 to 4 count.
    return index >= m_fixedTabCount && index < count();
}

bool MainRemoteDisplayBar::canDetach(int index) const
{
    return !remoteTabData(index).detached;
}

void MainRemoteDisplayBar::fullScreenByIdSlot(qlonglong entityId)
{
    const int index = indexOfEntity(entityId);
    if (index == -1)
        return;
    if (remoteTabData(index).detached) {
        Q_EMIT fullscreenOnSeparatedWindowRequested(entityId);
        return;
    }
    // The new window holds just this console, so leaving full screen sends it back here and the
    // emptied window closes.
    if (RemoteControlSeparateWindow* window = detachTab(index))
        window->toggleFullscreen(true);
}

void MainRemoteDisplayBar::_actionFullscreenTabSlot()
{
    const RemoteTabData data = remoteTabData(m_clickedTabIndex);
    if (data.detached) {
        // The window must select this entity's tab first, because its full-screen toggle acts on
        // whichever tab is current.
        focusEntityTab(data.entityId);
        Q_EMIT fullscreenOnSeparatedWindowRequested(data.entityId);
        return;
    }
    if (RemoteControlSeparateWindow* window = detachTab(m_clickedTabIndex))
        window->toggleFullscreen(true);
}

void MainRemoteDisplayBar::_actionReattachTabSlot()
{
    const qlonglong entityId = remoteTabData(m_clickedTabIndex).entityId;
    if (entityId == 0)
        return;
    // The console is handed back before the windows drop their tab and page for it.
    reattachEntity(entityId);
    Q_EMIT closeChildrenTabsRequested(entityId);
}

void MainRemoteDisplayBar::closeTabStep(int index)
{
    if (index < 0 || index >= count())
        return;
    Q_EMIT closeChildrenTabsRequested(remoteTabData(index).entityId);
    // removeTabStep returns early for a detached tab, so with the flag left set the connection
    // would stay open.
    setDetached(index, false);
    RemoteDisplayBar::closeTabStep(index);
}

} // namespace Cpn
