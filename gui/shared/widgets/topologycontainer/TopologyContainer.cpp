/*
 * Stacks the pages of one topology: the view area, the optional mosaic of screenshots and one
 * scroll area per open console. RemoteManager is shared and reports to every container, so the
 * slots first check whether the entity belongs to this topology. An opened connection creates a
 * view and its page; an ended one deletes the view, and the page follows. The tab bar is told of
 * both. While a page other than the first is current, key presses are kept from triggering the
 * application's shortcuts.
 */
#include "TopologyContainer.h"

#include "ScrollAreaResizeEater.h"
#include "ui_TopologyContainer.h"

#include <RemoteManager.h>
#include <RemoteView.h>
#include <ScreenshotModel.h>
#include <TopologyScreenshotDeclarativeView.h>
#include <TopologyTabBarContent.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>
#include <WidgetRemoteView.h>

#include <CpnMainWindow.h>

#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QEvent>
#include <QMessageBox>
#include <QScrollArea>

namespace Cpn
{

TopologyContainer::TopologyContainer(TopologyViewArea* viewArea, bool mosaicEnabled,
                                     TopologyTabBarContent* tabBarContent, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TopologyContainer)
    , m_viewArea(viewArea)
    , m_mosaicEnabled(mosaicEnabled)
    , m_tabBarContent(tabBarContent)
{
    ui->setupUi(this);
    if (m_viewArea)
        ui->stackedWidget->addWidget(m_viewArea);
    ui->stackedWidget->installEventFilter(this);

    // Must come before the screenshot model is made, which takes this UUID. It is also what
    // topologyUuid falls back on when there is no topology to ask.
    if (m_viewArea && m_viewArea->topology())
        m_topologyUuid = m_viewArea->topology()->uuid();

    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    if (m_mosaicEnabled) {
        m_screenshotModel = new RemoteAccess::ScreenshotModel(m_topologyUuid, this);
        m_mosaicView = new RemoteAccess::TopologyScreenshotDeclarativeView(m_screenshotModel, this);
        if (m_viewArea)
            m_mosaicView->resize(m_viewArea->size());
        // Added after the view area and before any console, because removeTab counts on the mosaic
        // being page 1.
        ui->stackedWidget->addWidget(m_mosaicView);
        if (manager)
            connect(manager, &RemoteAccess::RemoteManager::screenshotChanged, m_screenshotModel,
                    &RemoteAccess::ScreenshotModel::screenshotChange);
        if (m_tabBarContent)
            connect(m_mosaicView, &RemoteAccess::TopologyScreenshotDeclarativeView::screenshotClicked,
                    m_tabBarContent.data(), &TopologyTabBarContent::focusTabByEntityIdRequested);
    }

    // Lets the container take focus by click and by Tab; focusInEvent and focusOutEvent depend on
    // it.
    setFocusPolicy(Qt::StrongFocus);

    if (manager) {
        connect(manager, &RemoteAccess::RemoteManager::connectionOpened, this,
                &TopologyContainer::_connectionOpenedSlot);
        connect(manager, &RemoteAccess::RemoteManager::connectionEnded, this, &TopologyContainer::_connectionEndedSlot);
        connect(manager, &RemoteAccess::RemoteManager::connectionError, this, &TopologyContainer::_errorMessageSlot);
        if (m_tabBarContent) {
            connect(manager, &RemoteAccess::RemoteManager::needToChangeIndex, m_tabBarContent.data(),
                    &TopologyTabBarContent::focusTabByEntityIdRequested);
            connect(manager, &RemoteAccess::RemoteManager::nameChanged, m_tabBarContent.data(),
                    &TopologyTabBarContent::nameChanged);
            // The topology's bar is keyed by its UUID of the moment: a
            // topology saved under a new UUID keeps its container.
            const QPointer<TopologyContainer> self(this);
            connect(manager, &RemoteAccess::RemoteManager::connectionEnded, m_tabBarContent.data(),
                    [this, self](qlonglong id) {
                // The connection belongs to the tab bar, not to this container, and can outlive
                // it. So self has to be tested first, before any member is read through this.
                if (!self || !m_tabBarContent)
                    return;
                m_tabBarContent->closeEntityTab(topologyUuid(), id);
            });
        }
        connect(this, &TopologyContainer::remoteViewClosed, manager, &RemoteAccess::RemoteManager::remoteViewClosedSlot);
    }
    if (m_viewArea)
        connect(this, &TopologyContainer::remoteDisplayOpened, m_viewArea, &TopologyViewArea::remoteDisplayOpened);
}

TopologyContainer::~TopologyContainer()
{
    // The container may go while it still has focus, with its filter installed on the main window.
    // Removing a filter that is not installed does nothing.
    if (CpnMainWindow* window = CpnMainWindow::mainWindow())
        window->removeEventFilter(this);
    delete ui;
}

TopologyViewArea* TopologyContainer::topologyViewArea() const
{
    return m_viewArea;
}

QString TopologyContainer::topologyUuid() const
{
    return m_viewArea && m_viewArea->topology() ? m_viewArea->topology()->uuid() : m_topologyUuid;
}

bool TopologyContainer::isMosaicEnabled() const
{
    return m_mosaicEnabled;
}

TopologyTabBarContent* TopologyContainer::tabBarContent() const
{
    return m_tabBarContent;
}

int TopologyContainer::pageCount() const
{
    return ui->stackedWidget->count();
}

QWidget* TopologyContainer::page(int index) const
{
    return ui->stackedWidget->widget(index);
}

int TopologyContainer::currentPageIndex() const
{
    return ui->stackedWidget->currentIndex();
}

RemoteAccess::ScreenshotModel* TopologyContainer::screenshotModel() const
{
    return m_screenshotModel;
}

RemoteAccess::TopologyScreenshotDeclarativeView* TopologyContainer::mosaicView() const
{
    return m_mosaicView;
}

// Takes the view out of the scroll area that shows it, without deleting it; the view then has no
// parent. A null view, one without a parent or one held by something else is left as it is.
void TopologyContainer::releaseView(QWidget* view)
{
    if (!view || !view->parentWidget())
        return;
    // A scroll area holds its widget inside its viewport.
    auto* area = qobject_cast<QScrollArea*>(view->parentWidget()->parentWidget());
    if (area && area->widget() == view)
        area->takeWidget();
}

// Without a view area the container owns nothing, and it then ignores opened connections.
bool TopologyContainer::ownsEntity(qlonglong id) const
{
    return m_viewArea && m_viewArea->entities(false).contains(id);
}

void TopologyContainer::currentIndexChangedSlot(int index, qlonglong entityId)
{
    ui->stackedWidget->setCurrentIndex(index);
    auto* page = qobject_cast<QScrollArea*>(ui->stackedWidget->widget(index));
    // Pages that are not scroll areas need no more than being made current. An index out of range
    // also ends here, since widget() returns null for it.
    if (!page)
        return;
    if (m_viewArea)
        m_viewArea->setSelectedEntity(entityId);
    if (qobject_cast<RemoteAccess::RemoteView*>(page->widget())) {
        page->widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The page holds no console view, for instance because releaseView took it out: the focus goes
    // to the widget of the following page, if there is one.
    auto* next = qobject_cast<QScrollArea*>(ui->stackedWidget->widget(index + 1));
    if (next && next->widget())
        next->widget()->setFocus(Qt::OtherFocusReason);
}

void TopologyContainer::attachEntityToTab(qlonglong entityId, int tabId)
{
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    RemoteAccess::RemoteView* view = manager ? manager->view(entityId) : nullptr;
    auto* page = qobject_cast<QScrollArea*>(ui->stackedWidget->widget(tabId));
    if (!view || !page)
        return;
    // The view must leave its old scroll area first, so that only one area at a time considers it
    // its widget. setWidget deletes any other widget that the target page held.
    releaseView(view);
    page->setWidget(view);
    // Needed because a widget put into a scroll area that is already visible does not show by
    // itself.
    view->show();
}

// Page 0 is never removed, nor is page 1 with the mosaic on: the first console is page 2 then, and
// page 1 otherwise. Pages behind the removed one move down by one, so indexes kept elsewhere
// shift. removeWidget only takes the page out of the stack.
void TopologyContainer::removeTab(int index)
{
    // The console's page is deleted with its view.
    if (index <= 0 || (m_mosaicEnabled && index == 1))
        return;
    if (QWidget* page = ui->stackedWidget->widget(index))
        ui->stackedWidget->removeWidget(page);
}

void TopologyContainer::_connectionOpenedSlot(qlonglong id)
{
    if (!ownsEntity(id))
        return;
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    if (!manager)
        return;
    // Comes before the view is created, so the mosaic gets its entry even when createView returns
    // null and no page is made.
    if (m_screenshotModel)
        m_screenshotModel->addView(id, manager->remoteDisplayInfo(id));
    RemoteAccess::RemoteView* view = manager->createView(id);
    if (!view)
        return;
    m_views.insert(id, view);
    connect(view, &RemoteAccess::RemoteView::requestFullscreen, this, [this, id] { Q_EMIT fullscreenTabRequested(id); });

    auto* scrollArea = new QScrollArea(this);
    // Owned by the scroll area, so it needs no pointer here. It is installed before the area is
    // shown and thus sees the first layout too.
    new ScrollAreaResizeEater(scrollArea, view);
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->viewport()->setBackgroundRole(QPalette::ToolTipBase);
    scrollArea->setWidget(view);
    // A view of this type is stretched to fill the area; other views keep their own size and are
    // centred or scrolled.
    if (qobject_cast<RemoteAccess::WidgetRemoteView*>(view))
        scrollArea->setWidgetResizable(true);
    scrollArea->show();
    // Ties the page to its view: whoever deletes the view, an empty page does not stay in the
    // stack.
    connect(view, &QObject::destroyed, scrollArea, &QObject::deleteLater);
    ui->stackedWidget->addWidget(scrollArea);
    ui->stackedWidget->setCurrentWidget(scrollArea);

    if (CpnMainWindow* window = CpnMainWindow::mainWindow()) {
        // One pixel less is a real change of size, so Qt sends the workspace a resize event; the
        // same size would send none.
        if (QWidget* workspace = window->topologyWidget())
            workspace->resize(workspace->width(), workspace->height() - 1);
    }
    // The tab bar hears of the console only now, when its page is already in the stack and
    // current.
    if (m_tabBarContent)
        m_tabBarContent->remoteDisplayOpened(this, id);
    Q_EMIT remoteDisplayOpened(id);
}

void TopologyContainer::_connectionEndedSlot(qlonglong id)
{
    // The view goes with its connection, wherever it is shown; its page
    // follows it.
    if (QPointer<RemoteAccess::RemoteView> view = m_views.take(id))
        view->deleteLater();
    if (!ownsEntity(id))
        return;
    if (m_viewArea)
        m_viewArea->clearUsbIndicator(id);
    if (m_screenshotModel)
        m_screenshotModel->removeView(id);
}

// Only asks the manager to close the connection; the view and its page are cleaned up in
// _connectionEndedSlot, when the manager reports the end.
void TopologyContainer::_entityStatusUndefinedSlot(qlonglong entityId)
{
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        manager->closeConnection(entityId);
}

void TopologyContainer::_entityStatusStoppedSlot(qlonglong entityId)
{
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        manager->closeConnection(entityId);
}

void TopologyContainer::_errorMessageSlot(qlonglong id, QString message)
{
    // Every open topology hears the manager; the one that holds the console
    // tells the user, once.
    VsrClient::GenericEntity* entity =
        m_viewArea && m_viewArea->topology() ? m_viewArea->topology()->entity(id) : nullptr;
    if (!entity)
        return;
    // The manager's name for the console comes first, and the entity's own name stands in when
    // that is empty. The box then reads "name: message".
    QString name;
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        name = manager->name(id);
    if (name.isEmpty())
        name = entity->name();
    QMessageBox box(QMessageBox::Critical, QObject::tr("Error"), name + QStringLiteral(": ") + message,
                    QMessageBox::Ok, this);
    box.exec();
}

// While the container itself has focus, key events do not pass through the stacked widget, so the
// main window is watched as well. Installing the same filter again does not make it run twice.
void TopologyContainer::focusInEvent(QFocusEvent* event)
{
    Q_UNUSED(event)
    if (CpnMainWindow* window = CpnMainWindow::mainWindow())
        window->installEventFilter(this);
}

void TopologyContainer::focusOutEvent(QFocusEvent* event)
{
    Q_UNUSED(event)
    if (CpnMainWindow* window = CpnMainWindow::mainWindow())
        window->removeEventFilter(this);
}

// Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the key
// arrive as an ordinary key press, so a combination such as Ctrl+W can reach the console instead
// of an action of the window. On page 0 the event passes and shortcuts work as usual.
bool TopologyContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && ui->stackedWidget->currentIndex() != 0) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Cpn
