/*
 * Keeps one console tab bar per topology in a hash keyed by topology uuid, with the "no topology"
 * bar under the empty key, and puts one of them at a time in the layout. barOf() makes a bar on
 * first use and wires it to its container, so tab changes, closes and attachments reach the
 * container, while the entity signals of this widget go out to each topology's bar. A closed
 * topology's bar leaves the hash and the layout before it is deleted.
 */
#include "TopologyTabBarContent.h"

#include "MainRemoteDisplayBar.h"

#include <TopologyContainer.h>

#include <CpnMainWindow.h>

#include <QGridLayout>
#include <QPointer>
#include <QCoreApplication>
#include <QSettings>

namespace Cpn
{

namespace
{

// The "Detached Tab" box of the entity settings: a check state.
const int DetachedTabChecked = 2;

// A fixed tab cannot be closed: no button on either side.
void hideCloseButton(QTabBar* bar, int index)
{
    // The style decides which side carries the close button, so both are tried; tabButton() is
    // null where there is none.
    for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
        if (QWidget* button = bar->tabButton(index, side))
            button->hide();
    }
}

} // namespace

TopologyTabBarContent::TopologyTabBarContent(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
{
    auto* none = new MainRemoteDisplayBar(false, this);
    none->addTab(tr("No topology open"));
    m_layout->addWidget(none);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_currentBar = none;
    m_bars.insert(QString(), none);
    if (CpnMainWindow* window = CpnMainWindow::mainWindow())
        m_mosaicEnabled = window->isMosaicTabEnabled();
}

TopologyTabBarContent::~TopologyTabBarContent() = default;

MainRemoteDisplayBar* TopologyTabBarContent::currentBar() const
{
    return m_currentBar;
}

MainRemoteDisplayBar* TopologyTabBarContent::bar(const QString& topologyUuid) const
{
    return m_bars.value(topologyUuid, nullptr);
}

void TopologyTabBarContent::showBar(MainRemoteDisplayBar* bar)
{
    m_layout->addWidget(bar);
    m_currentBar = bar;
    bar->show();
}

void TopologyTabBarContent::setCurrentTopology(const QString& topologyUuid, TopologyContainer* container)
{
    if (m_currentBar) {
        m_layout->removeWidget(m_currentBar);
        m_currentBar->hide();
    }
    showBar(barOf(topologyUuid, container));
}

MainRemoteDisplayBar* TopologyTabBarContent::barOf(const QString& topologyUuid, TopologyContainer* container)
{
    // The container matters only on the first call for a topology; later calls return the bar as
    // it was wired then.
    if (MainRemoteDisplayBar* existing = m_bars.value(topologyUuid, nullptr))
        return existing;

    auto* bar = new MainRemoteDisplayBar(m_mosaicEnabled, this);
    // Shown only once its topology is the current one.
    bar->hide();
    const QPointer<TopologyContainer> guarded(container);
    connect(bar, &QTabBar::currentChanged, this, [bar, guarded](int index) {
        const RemoteTabData data = bar->remoteTabData(index);
        // The placeholder's console is in a separate window, so selecting it falls back to tab 0,
        // and the container gets page 0 with no entity.
        if (data.detached) {
            bar->setCurrentIndex(0);
            if (guarded)
                guarded->currentIndexChangedSlot(0, 0);
            return;
        }
        // The index is -1 when the bar has no tab left; otherwise it serves as the container's
        // page index too.
        if (guarded && index >= 0)
            guarded->currentIndexChangedSlot(index, data.entityId);
    });
    if (container) {
        connect(bar, &RemoteDisplayBar::attachEntityToTab, container, &TopologyContainer::attachEntityToTab);
        connect(bar, &QTabBar::tabCloseRequested, container, &TopologyContainer::removeTab);
    }
    connect(bar, &RemoteDisplayBar::RWTaken, this, &TopologyTabBarContent::RWTaken);
    if (container)
        connect(container, &TopologyContainer::fullscreenTabRequested, bar, &MainRemoteDisplayBar::fullScreenByIdSlot);
    connect(this, &TopologyTabBarContent::focusTabByEntityIdRequested, bar, &MainRemoteDisplayBar::focusEntityTab);
    connect(this, &TopologyTabBarContent::nameChanged, bar, &MainRemoteDisplayBar::updateTabName);

    // The close buttons must exist before hideCloseButton() looks for them. The first addTab()
    // makes its tab current, so the handler above already reports page 0 to the container here.
    bar->setTabsClosable(true);
    bar->addTab(tr("Topology"));
    hideCloseButton(bar, 0);
    if (m_mosaicEnabled) {
        bar->addTab(tr("Mosaic"));
        hideCloseButton(bar, 1);
    }
    m_bars.insert(topologyUuid, bar);
    return bar;
}

void TopologyTabBarContent::topologyClosedSlot(QString topologyUuid)
{
    if (!topologyUuid.isEmpty() && m_bars.contains(topologyUuid)) {
        MainRemoteDisplayBar* bar = m_bars.take(topologyUuid);
        if (bar == m_currentBar) {
            m_layout->removeWidget(bar);
            m_currentBar = nullptr;
        }
        delete bar;
    }
    // A size of 1 means that only the empty key is left. With two topologies open the hash holds 3
    // bars: closing the current one leaves 2 and shows nothing until setCurrentTopology(), closing
    // the other leaves 1 and brings this bar back.
    if (m_bars.size() == 1 && !m_currentBar) {
        MainRemoteDisplayBar* none = m_bars.value(QString());
        showBar(none);
    }
}

void TopologyTabBarContent::closeAllTopologies()
{
    // The keys are copied first because topologyClosedSlot() takes entries out of the hash.
    const QList<QString> uuids = m_bars.keys();
    for (const QString& uuid : uuids) {
        if (!uuid.isEmpty())
            topologyClosedSlot(uuid);
    }
}

void TopologyTabBarContent::closeEntityTab(const QString& topologyUuid, qlonglong entityId)
{
    if (topologyUuid.isEmpty())
        return;
    if (MainRemoteDisplayBar* bar = m_bars.value(topologyUuid, nullptr))
        bar->closeEntityTab(entityId);
}

void TopologyTabBarContent::remoteDisplayOpened(TopologyContainer* container, qlonglong entityId)
{
    if (!container)
        return;
    // The console's tab goes to the bar of its own topology, current or not,
    // so that each bar's tabs stay parallel to its container's pages.
    MainRemoteDisplayBar* bar = barOf(container->topologyUuid(), container);
    bar->addRemoteTab(entityId);
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.setIniCodec("UTF-8");
    // Only the fully checked state 2 detaches; 0 and the partial state 1 leave the console in this
    // bar. The option is read for each console, so a change applies to the next one opened.
    if (settings.value(QStringLiteral("detachedTabOption"), 0).toInt() == DetachedTabChecked)
        bar->detachTab(bar->indexOfEntity(entityId));
}

} // namespace Cpn
