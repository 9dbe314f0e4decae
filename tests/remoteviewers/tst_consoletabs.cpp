// The consoles' tab bars, the topology container, the separate window and
// the mosaic, over a worker of a made-up protocol that the test ends by hand
// and topologies built in memory: console pages and tabs stay parallel, the
// drag payload, the Send Keys entries, the context menu, detaching and the
// three ways of docking back, closing a console anywhere, the end of a
// connection, the detach option, the resize hand-over, and the mosaic's
// model and scene.
#include <ImageDisplay.h>
#include <ImageRemoteView.h>
#include <KeyInfo.h>
#include <MainAnchor.h>
#include <MainRemoteDisplayBar.h>
#include <RemoteControlSeparateWindow.h>
#include <RemoteDisplayBar.h>
#include <RemoteManager.h>
#include <ScreenshotModel.h>
#include <ScreenshotModelProvider.h>
#include <ScrollAreaResizeEater.h>
#include <TopologyContainer.h>
#include <TopologyScreenshotDeclarativeView.h>
#include <TopologyTabBarContent.h>
#include <ToolBarOverlay.h>
#include <TopologyViewArea.h>
#include <Worker.h>

#include <OfflineTopology.h>

#include <QDrag>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QPointer>
#include <QQuickItem>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

using namespace Cpn;
using namespace RemoteAccess;

namespace
{

const int HandProtocol = 3; // a value the wire's enumeration can hold, not SPICE

// Ends only when the test says so; every one made is listed.
class HandWorker : public Worker
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit HandWorker(QObject* parent = nullptr)
        : Worker(parent)
    {
        all.append(this);
        connect(this, &Worker::closeConnection, this, [this] { ++closeRequests; });
    }
    Display* createDisplay() override { return new ImageDisplay; }
    void end() { Q_EMIT connectionEnded(); }

    int closeRequests = 0;
    static QList<QPointer<HandWorker>> all;
};
QList<QPointer<HandWorker>> HandWorker::all;

Vsr::RemoteDisplayInfo endpoint(int port)
{
    Vsr::RemoteDisplayInfo info;
    info.host = QStringLiteral("10.0.0.5");
    info.port = port;
    info.protocol = Vsr::RemoteDisplayProtocol(HandProtocol);
    return info;
}

// One open topology as the workspace holds it: its area in a container,
// with its bar in the tab-bar content.
struct OpenTopology
{
    std::unique_ptr<CpnTest::OfflineTopology> topology{new CpnTest::OfflineTopology};
    TopologyViewArea* area = nullptr;
    std::unique_ptr<TopologyContainer> container;

    OpenTopology(qlonglong id, const QString& uuid, const QList<qlonglong>& entities, TopologyTabBarContent* content,
                 bool mosaic = false)
    {
        topology->setEntry(id, QStringLiteral("lab %1").arg(id), uuid);
        int x = 100;
        for (qlonglong entity : entities) {
            topology->addEntity(entity, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("vm %1").arg(entity),
                                QPoint(x, 100));
            x += 150;
        }
        area = new TopologyViewArea(topology.get(), nullptr);
        topology->finishContent();
        container.reset(new TopologyContainer(area, mosaic, content));
        container->resize(800, 600);
    }
    QString uuid() const { return topology->uuid(); }
    QStackedWidget* stack() const { return container->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")); }
};

// The hexadecimal text of the bytes.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

class tst_ConsoleTabs : public QObject
{
    Q_OBJECT

    QTemporaryDir _settingsDir;
    RemoteManager* _manager = nullptr;
    std::unique_ptr<TopologyTabBarContent> _content;
    std::unique_ptr<OpenTopology> _lab;
    std::unique_ptr<OpenTopology> _other;
    // Beyond 32 bits, as entity ids may be.
    const qlonglong _web = 0x100000029LL;
    const qlonglong _db = 17;
    const qlonglong _elsewhere = 23;

    MainRemoteDisplayBar* labBar() const { return _content->bar(_lab->uuid()); }
    // As the workspace does when a topology becomes its current one.
    void makeCurrent(OpenTopology* open) { _content->setCurrentTopology(open->uuid(), open->container.get()); }
    static bool anyWindowLeft()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](QWidget* widget) { return widget->inherits("Cpn::RemoteControlSeparateWindow"); });
    }
    // Opens the console of the entity; its worker.
    HandWorker* open(qlonglong id, int port = 5901)
    {
        if (!_manager->openConnection(id, endpoint(port)))
            return nullptr;
        return HandWorker::all.last();
    }
    QStringList pageKinds(OpenTopology* open) const
    {
        QStringList kinds;
        for (int index = 0; index < open->container->pageCount(); ++index) {
            QWidget* page = open->container->page(index);
            if (qobject_cast<TopologyViewArea*>(page))
                kinds << QStringLiteral("editor");
            else if (auto* area = qobject_cast<QScrollArea*>(page))
                kinds << (area->widget() ? QStringLiteral("console") : QStringLiteral("empty"));
            else
                kinds << QString::fromLatin1(page->metaObject()->className());
        }
        return kinds;
    }
    static QList<qlonglong> tabIds(RemoteDisplayBar* bar)
    {
        QList<qlonglong> ids;
        for (int index = 0; index < bar->count(); ++index)
            ids << bar->remoteTabData(index).entityId;
        return ids;
    }
    // The window that shows the entity's console, if any.
    static RemoteControlSeparateWindow* windowOf(qlonglong id)
    {
        RemoteView* view = RemoteManager::instance()->view(id);
        return view ? qobject_cast<RemoteControlSeparateWindow*>(view->window()) : nullptr;
    }
    // The scroll area that holds the view.
    static QScrollArea* holderOf(QWidget* view)
    {
        return view && view->parentWidget() ? qobject_cast<QScrollArea*>(view->parentWidget()->parentWidget())
                                            : nullptr;
    }

    // The keys each console's view sent, by entity.
    struct KeySpies
    {
        std::map<qlonglong, std::unique_ptr<QSignalSpy>> spies;
        KeySpies(std::initializer_list<qlonglong> ids)
        {
            for (qlonglong id : ids)
                spies[id].reset(new QSignalSpy(qobject_cast<ImageRemoteView*>(RemoteManager::instance()->view(id)),
                                               &ImageRemoteView::keyEvent));
        }
        // The ids of the consoles that got keys, in id order.
        QList<qlonglong> reached() const
        {
            QList<qlonglong> ids;
            for (const auto& spy : spies) {
                if (!spy.second->isEmpty())
                    ids << spy.first;
            }
            return ids;
        }
    };
    static QAction* sendKeyAction(RemoteDisplayBar* bar, const QString& text)
    {
        for (QAction* action : bar->sendKeysActions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Whether pressing a tab and moving past the start distance starts a
    // drag (the platform here ends every drag at once, without a drop).
    static bool dragStarts(RemoteDisplayBar* bar, int tab)
    {
        // A drag is made with the bar as its parent; it is only a QDrag once
        // made, after the bar heard of its new child.
        struct DragWatcher : QObject
        {
            QList<QPointer<QObject>> children;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::ChildAdded)
                    children << static_cast<QChildEvent*>(event)->child();
                return false;
            }
            bool started() const
            {
                return std::any_of(children.cbegin(), children.cend(),
                                   [](const QPointer<QObject>& child) { return qobject_cast<QDrag*>(child); });
            }
        } watcher;
        bar->installEventFilter(&watcher);
        const QPoint start = bar->tabRect(tab).center();
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
        const QPoint away = start + QPoint(QApplication::startDragDistance() + 10, 0);
        QMouseEvent move(QEvent::MouseMove, away, bar->mapToGlobal(away), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        bar->removeEventFilter(&watcher);
        const bool started = watcher.started();
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, away);
        return started;
    }
private slots:
    void initTestCase()
    {
        QVERIFY(_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _settingsDir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona-consoletabs"));
        Worker::registerWorker(HandProtocol, WorkerRegistration{ HandWorker::staticMetaObject, false });
        RemoteManager::initialize(nullptr);
        _manager = RemoteManager::instance();
        QVERIFY(_manager);
    }

    void init()
    {
        _content.reset(new TopologyTabBarContent);
        _lab.reset(new OpenTopology(1, QStringLiteral("11111111-1111-1111-1111-111111111111"), { _web, _db },
                                    _content.get()));
        _other.reset(new OpenTopology(2, QStringLiteral("22222222-2222-2222-2222-222222222222"), { _elsewhere },
                                      _content.get()));
        makeCurrent(_lab.get());
    }

    void cleanup()
    {
        for (qlonglong id : { _web, _db, _elsewhere })
            _manager->closeConnection(id);
        for (const QPointer<HandWorker>& worker : qAsConst(HandWorker::all)) {
            if (worker)
                worker->end();
        }
        QTRY_VERIFY(!_manager->hasConnection(_web) && !_manager->hasConnection(_db)
                    && !_manager->hasConnection(_elsewhere));
        HandWorker::all.clear();
        _content.reset();
        _lab.reset();
        _other.reset();
        QTRY_VERIFY(!anyWindowLeft());
        QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
            .remove(QStringLiteral("detachedTabOption"));
    }

    void cleanupTestCase() { delete _manager; }

    // The tab's drag payload: the tab index on 32 bits, then the entity id
    // on 64 bits, big-endian; anything of another size is no payload.
    void dragPayload_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<qlonglong>("entity");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("tab 3, entity 17") << 3 << 17LL << QStringLiteral("00000003" "0000000000000011");
        QTest::newRow("id beyond 32 bits") << 2 << 0x100000011LL << QStringLiteral("00000002" "0000000100000011");
        QTest::newRow("no tab") << -1 << 0LL << QStringLiteral("ffffffff" "0000000000000000");
    }
    void dragPayload()
    {
        QFETCH(int, tab);
        QFETCH(qlonglong, entity);
        QFETCH(QString, bytes);
        const QByteArray payload = RemoteDisplayBar::dragPayload(tab, entity);
        QCOMPARE(hex(payload), bytes);
        int readTab = 0;
        qlonglong readEntity = 0;
        QVERIFY(RemoteDisplayBar::readDragPayload(payload, &readTab, &readEntity));
        QCOMPARE(readTab, tab);
        QCOMPARE(readEntity, entity);
        // The 8-byte form of 32-bit ids, or a longer one, is refused.
        QVERIFY(!RemoteDisplayBar::readDragPayload(payload.left(8), &readTab, &readEntity));
        QVERIFY(!RemoteDisplayBar::readDragPayload(payload + '\0', &readTab, &readEntity));
    }

    // Pages and tabs run parallel, in every topology, current or not; only
    // the owner of the entity makes a page; a console page keeps
    // application shortcuts away.
    void pagesFollowTabs()
    {
        makeCurrent(_other.get());
        makeCurrent(_lab.get());
        QVERIFY(open(_web));
        QVERIFY(open(_db));
        QVERIFY(open(_elsewhere));
        QCOMPARE(pageKinds(_lab.get()), (QStringList{ "editor", "console", "console" }));
        QCOMPARE(tabIds(labBar()), (QList<qlonglong>{ 0, _web, _db }));
        QCOMPARE(labBar()->currentIndex(), 2);
        QCOMPARE(_lab->container->currentPageIndex(), 2);
        // The other topology's console has its page and its tab in that
        // topology's bar, which stays hidden.
        MainRemoteDisplayBar* otherBar = _content->bar(_other->uuid());
        QCOMPARE(pageKinds(_other.get()), (QStringList{ "editor", "console" }));
        QCOMPARE(tabIds(otherBar), (QList<qlonglong>{ 0, _elsewhere }));
        QCOMPARE(labBar()->indexOfEntity(_elsewhere), -1);
        QCOMPARE(_content->currentBar(), labBar());
        QVERIFY(otherBar->isHidden());
        makeCurrent(_other.get());
        otherBar->setCurrentIndex(0);
        otherBar->setCurrentIndex(1);
        QCOMPARE(_other->container->currentPageIndex(), 1);
        QCOMPARE(qobject_cast<QScrollArea*>(_other->container->page(1))->widget(), _manager->view(_elsewhere));
        // Its tab closes its page, not another console's.
        Q_EMIT otherBar->tabCloseRequested(1);
        QCOMPARE(pageKinds(_other.get()), QStringList{ "editor" });
        QCOMPARE(pageKinds(_lab.get()), (QStringList{ "editor", "console", "console" }));
        makeCurrent(_lab.get());

        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
        override.ignore();
        QCoreApplication::sendEvent(_lab->stack(), &override);
        QVERIFY(override.isAccepted());

        labBar()->setCurrentIndex(1);
        QCOMPARE(_lab->container->currentPageIndex(), 1);
        QCOMPARE(qobject_cast<QScrollArea*>(_lab->container->page(1))->widget(), _manager->view(_web));
        labBar()->setCurrentIndex(0);
        QCOMPARE(_lab->container->currentPageIndex(), 0);
        QKeyEvent editorOverride(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
        editorOverride.ignore();
        QCoreApplication::sendEvent(_lab->stack(), &editorOverride);
        QVERIFY(!editorOverride.isAccepted());
    }

    // Each Send Keys entry sends Ctrl, Alt and its key down, then up, to the
    // console on screen.
    void sendKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("scanCode");
        const QList<QPair<QString, int>> keys = {
            { "F1", 59 }, { "F2", 60 }, { "F3", 61 }, { "F4", 62 },  { "F5", 63 },  { "F6", 64 }, { "F7", 65 },
            { "F8", 66 }, { "F9", 67 }, { "F10", 68 }, { "F11", 87 }, { "F12", 88 }, { "Del", 83 },
        };
        for (const auto& key : keys)
            QTest::newRow(qPrintable(key.first)) << key.first << key.second;
    }
    void sendKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, scanCode);
        QVERIFY(open(_web));
        QVERIFY(open(_db));
        auto* view = qobject_cast<ImageRemoteView*>(_manager->view(_web));
        QVERIFY(view);
        QSignalSpy keys(view, &ImageRemoteView::keyEvent);
        QSignalSpy otherKeys(qobject_cast<ImageRemoteView*>(_manager->view(_db)), &ImageRemoteView::keyEvent);
        labBar()->setCurrentIndex(labBar()->indexOfEntity(_web));
        QAction* entry = nullptr;
        for (QAction* action : labBar()->sendKeysActions()) {
            if (action->text() == QStringLiteral("Ctrl+Alt+") + key)
                entry = action;
        }
        QVERIFY(entry);
        QCOMPARE(labBar()->sendKeysActions().size(), 13);
        entry->trigger();
        QList<KeyInfo> sent;
        for (const QList<QVariant>& arguments : keys)
            sent << arguments.at(0).value<KeyInfo>();
        const quint32 code = quint32(scanCode);
        const QList<KeyInfo> expected{ { 0x1D, true },  { 0x38, true },  { code, true },
                                       { 0x1D, false }, { 0x38, false }, { code, false } };
        QCOMPARE(sent, expected);
        QVERIFY(otherKeys.isEmpty());
    }

    // In French the Send Keys entries name the keys as Qt does in French,
    // and the full-screen bar's first button says what it is in French.
    void frenchKeyNamesAndFullScreenTip()
    {
        QTranslator qt;
        QVERIFY(qt.load(QStringLiteral("qt_fr"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
        QTranslator gui;
        QVERIFY(gui.load(QStringLiteral("caprona_fr"), QStringLiteral(":/translations")));
        QCoreApplication::installTranslator(&qt);
        QCoreApplication::installTranslator(&gui);
        struct Uninstall
        {
            QTranslator* a;
            QTranslator* b;
            ~Uninstall()
            {
                QCoreApplication::removeTranslator(a);
                QCoreApplication::removeTranslator(b);
            }
        } uninstall{ &qt, &gui };

        QVERIFY(open(_web));
        QPointer<RemoteControlSeparateWindow> window = labBar()->detachTab(labBar()->indexOfEntity(_web));
        QVERIFY(window);
        QStringList names;
        for (QAction* action : window->tabBar()->sendKeysActions())
            names << action->text();
        QCOMPARE(names, (QStringList{ "Ctrl+Alt+F1", "Ctrl+Alt+F2", "Ctrl+Alt+F3", "Ctrl+Alt+F4", "Ctrl+Alt+F5",
                                      "Ctrl+Alt+F6", "Ctrl+Alt+F7", "Ctrl+Alt+F8", "Ctrl+Alt+F9", "Ctrl+Alt+F10",
                                      "Ctrl+Alt+F11", "Ctrl+Alt+F12", "Ctrl+Alt+Suppr" }));

        window->toggleFullscreen(false);
        QVERIFY(window->overlay());
        QStringList tips;
        for (QToolButton* button : window->overlay()->findChildren<QToolButton*>()) {
            if (button->defaultAction())
                tips << button->toolTip();
        }
        QCOMPARE(tips.value(0), QStringLiteral("plein écran"));
        window->exitFullscreen();
        window->close();
        QTRY_VERIFY(!window);
    }

    // Send Keys goes to the console on screen, however it got there; from a
    // tab's menu, to the console of that tab.
    void keysGoToTheConsoleOnScreen_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("dropped onto the window") << QStringLiteral("drop");
        QTest::newRow("brought forward from the main bar") << QStringLiteral("focus");
        QTest::newRow("wheel") << QStringLiteral("wheel");
        QTest::newRow("next in full screen") << QStringLiteral("fullscreen");
    }
    void keysGoToTheConsoleOnScreen()
    {
        QFETCH(QString, way);
        QVERIFY(open(_web));
        QVERIFY(open(_db));
        // A window holds web; then db comes into it and is on screen.
        QPointer<RemoteControlSeparateWindow> window = labBar()->detachTab(labBar()->indexOfEntity(_web));
        QVERIFY(window);
        RemoteDisplayBar* bar = window->tabBar();
        Q_EMIT bar->dropRemoteDisplayRequested(_db);
        labBar()->tabMovedAway(labBar()->indexOfEntity(_db));
        QCOMPARE(tabIds(bar), (QList<qlonglong>{ _web, _db }));
        if (way == QLatin1String("focus")) {
            bar->setCurrentIndex(0);
            labBar()->focusEntityTab(_db);
        } else if (way == QLatin1String("wheel")) {
            bar->setCurrentIndex(0);
            QWheelEvent down(QPointF(5, 5), bar->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(bar, &down);
        } else if (way == QLatin1String("fullscreen")) {
            bar->setCurrentIndex(0);
            window->toggleFullscreen(false);
            window->_selectNextFullscreen();
        }
        QCOMPARE(bar->currentIndex(), 1);
        QCOMPARE(window->stack()->currentIndex(), 1);

        KeySpies spies{ _web, _db };
        QAction* del = sendKeyAction(bar, QStringLiteral("Ctrl+Alt+Del"));
        QVERIFY(del);
        del->trigger();
        QCOMPARE(spies.reached(), QList<qlonglong>{ _db });
        QCOMPARE(spies.spies[_db]->count(), 6);
        if (way == QLatin1String("fullscreen"))
            window->exitFullscreen();

        // The menu of web's tab, which is not on screen, sends to web.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        KeySpies menuSpies{ _web, _db };
        bool shown = false;
        QTimer::singleShot(200, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            sendKeyAction(bar, QStringLiteral("Ctrl+Alt+F1"))->trigger();
            menu->close();
        });
        QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(0).center());
        QTRY_VERIFY(shown);
        QCOMPARE(menuSpies.reached(), QList<qlonglong>{ _web });
        QCOMPARE(bar->currentIndex(), 1);
        // Once the menu is gone, keys go to the console on screen again.
        del->trigger();
        QCOMPARE(menuSpies.reached(), (QList<qlonglong>{ _db, _web }));
    }

    // A tab moves by drag only between the bars of its own topology: onto
    // another topology's bar or window the drop is refused and the console
    // stays where it was. A placeholder cannot be dragged at all.
    void dragsStayInTheirTopology()
    {
        makeCurrent(_other.get());
        makeCurrent(_lab.get());
        QVERIFY(open(_web));
        QVERIFY(open(_db));
        QVERIFY(open(_elsewhere));
        MainRemoteDisplayBar* otherBar = _content->bar(_other->uuid());
        QPointer<RemoteControlSeparateWindow> labWindow = labBar()->detachTab(labBar()->indexOfEntity(_db));
        QPointer<RemoteControlSeparateWindow> otherWindow = otherBar->detachTab(otherBar->indexOfEntity(_elsewhere));
        QVERIFY(labWindow && otherWindow);

        struct Case
        {
            const char* name;
            RemoteDisplayBar* from;
            qlonglong entity;
            RemoteDisplayBar* to;
            bool moves;
        };
        const QList<Case> cases = {
            { "onto the other topology's bar", labBar(), _web, otherBar, false },
            { "onto the other topology's window", labBar(), _web, otherWindow->tabBar(), false },
            { "window to the other topology's window", labWindow->tabBar(), _db, otherWindow->tabBar(), false },
            { "window to the other topology's bar", labWindow->tabBar(), _db, otherBar, false },
            { "onto its own bar", labBar(), _web, labBar(), false },
            { "onto its own topology's window", labBar(), _web, labWindow->tabBar(), true },
        };
        for (const Case& c : cases) {
            const QList<qlonglong> fromTabs = tabIds(c.from);
            const QList<qlonglong> toTabs = tabIds(c.to);
            RemoteView* view = _manager->view(c.entity);
            QWidget* shownIn = view->window();
            QMimeData data;
            data.setData(QLatin1String(RemoteDisplayBar::MimeType),
                         RemoteDisplayBar::dragPayload(c.from->indexOfEntity(c.entity), c.entity));
            QVERIFY2(c.to->acceptsTabsOf(c.from) == c.moves, c.name);
            QVERIFY2(c.to->takeDrop(c.from, &data) == c.moves, c.name);
            if (c.moves) {
                QVERIFY2(view->window() == c.to->window(), c.name);
                QVERIFY2(labBar()->remoteTabData(labBar()->indexOfEntity(c.entity)).detached, c.name);
                continue;
            }
            QVERIFY2(tabIds(c.from) == fromTabs, c.name);
            QVERIFY2(tabIds(c.to) == toTabs, c.name);
            QVERIFY2(view->window() == shownIn, c.name);
        }
        QCOMPARE(tabIds(labWindow->tabBar()), (QList<qlonglong>{ _db, _web }));
        QCOMPARE(tabIds(otherWindow->tabBar()), QList<qlonglong>{ _elsewhere });
        QCOMPARE(pageKinds(_lab.get()), (QStringList{ "editor", "empty", "empty" }));
        QCOMPARE(pageKinds(_other.get()), (QStringList{ "editor", "empty" }));

        // A console's tab starts a drag; web, now a placeholder in the lab's
        // bar, does not: the console is in the window.
        makeCurrent(_other.get());
        QVERIFY(dragStarts(labWindow->tabBar(), 0));
        makeCurrent(_lab.get());
        QVERIFY(labBar()->remoteTabData(labBar()->indexOfEntity(_web)).detached);
        QVERIFY(!dragStarts(labBar(), labBar()->indexOfEntity(_web)));
    }

    // The context menu: none over the fixed tabs; Detach for an attached
    // console, Reattach for a placeholder; in a window, Detach needs a
    // second tab.
    void contextMenu()
    {
        QVERIFY(open(_web));
        QVERIFY(open(_db));
        QVERIFY(labBar()->detachTab(labBar()->indexOfEntity(_db)));
        RemoteControlSeparateWindow* window = windowOf(_db);
        QVERIFY(window);

        struct Case
        {
            RemoteDisplayBar* bar;
            int tab;
            QString expected;
        };
        const QList<Case> cases = {
            { labBar(), 0, QStringLiteral("no menu") },
            { labBar(), labBar()->indexOfEntity(_web), QStringLiteral("detach") },
            { labBar(), labBar()->indexOfEntity(_db), QStringLiteral("reattach") },
            { window->tabBar(), 0, QStringLiteral("reattach") },
        };
        _content->show();
        QVERIFY(QTest::qWaitForWindowExposed(_content.get()));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const Case& c : cases) {
            QString seen = QStringLiteral("no menu");
            QTimer::singleShot(200, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                const QList<QAction*> actions = menu->actions();
                const bool detach = actions.at(1)->isEnabled();
                const bool reattach = actions.at(2)->isEnabled();
                seen = detach && !reattach ? QStringLiteral("detach")
                       : reattach && !detach ? QStringLiteral("reattach")
                                             : QStringLiteral("both or none");
                QVERIFY(actions.at(0)->isEnabled() && actions.at(3)->isEnabled() && actions.at(4)->isEnabled());
                menu->close();
            });
            QTest::mouseClick(c.bar, Qt::RightButton, Qt::NoModifier, c.bar->tabRect(c.tab).center());
            QTest::qWait(300);
            QCOMPARE(seen, c.expected);
        }
    }

    // Detaching moves the view into a new window and leaves a placeholder;
    // each way of docking back puts the view into its page again, makes its
    // tab current and closes the emptied window.
    void detachAndDockBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("window's Reattach Tab") << QStringLiteral("window");
        QTest::newRow("main bar's Reattach Tab") << QStringLiteral("main");
        QTest::newRow("dropped onto the main bar") << QStringLiteral("drop");
        QTest::newRow("full screen left") << QStringLiteral("fullscreen");
    }
    void detachAndDockBack()
    {
        QFETCH(QString, way);
        HandWorker* worker = open(_web);
        QVERIFY(worker);
        QVERIFY(open(_db));
        const int tab = labBar()->indexOfEntity(_web);
        QPointer<RemoteView> view = _manager->view(_web);
        QScrollArea* page = holderOf(view);
        QCOMPARE(page, _lab->container->page(tab));

        QPointer<RemoteControlSeparateWindow> window;
        if (way == QLatin1String("fullscreen")) {
            labBar()->setClickedTabIndex(tab);
            labBar()->_actionFullscreenTabSlot();
            window = windowOf(_web);
            QVERIFY(window);
            QVERIFY(window->overlay());
            QVERIFY(window->tabBar()->isHidden());
        } else {
            window = labBar()->detachTab(tab);
            QVERIFY(window);
        }
        QCOMPARE(windowOf(_web), window.data());
        QVERIFY(labBar()->remoteTabData(tab).detached);
        QCOMPARE(labBar()->currentIndex(), 0);
        QCOMPARE(_lab->container->currentPageIndex(), 0);
        QCOMPARE(tabIds(window->tabBar()), QList<qlonglong>{ _web });
        QVERIFY(window->tabBar()->remoteTabData(0).detached);
        // The page stays, empty, at its index.
        QCOMPARE(pageKinds(_lab.get()), (QStringList{ "editor", "empty", "console" }));
        // A left click on the placeholder brings the window forward only.
        QSignalSpy forward(labBar(), &RemoteDisplayBar::focusOnSeparatedWindowRequested);
        _content->show();
        QVERIFY(QTest::qWaitForWindowExposed(_content.get()));
        QTest::mouseClick(labBar(), Qt::LeftButton, Qt::NoModifier, labBar()->tabRect(tab).center());
        QCOMPARE(forward.count(), 1);
        QCOMPARE(labBar()->currentIndex(), 0);

        if (way == QLatin1String("window")) {
            window->tabBar()->setClickedTabIndex(0);
            window->tabBar()->_actionReattachTabSlot();
        } else if (way == QLatin1String("main")) {
            labBar()->setClickedTabIndex(tab);
            labBar()->_actionReattachTabSlot();
        } else if (way == QLatin1String("drop")) {
            Q_EMIT labBar()->dropRemoteDisplayRequested(_web);
            window->tabBar()->tabMovedAway(0);
        } else {
            window->exitFullscreen();
        }
        QCOMPARE(view.data(), _manager->view(_web));
        QCOMPARE(holderOf(view), page);
        QVERIFY(!labBar()->remoteTabData(tab).detached);
        QCOMPARE(labBar()->currentIndex(), tab);
        QCOMPARE(_lab->container->currentPageIndex(), tab);
        QCOMPARE(pageKinds(_lab.get()), (QStringList{ "editor", "console", "console" }));
        QTRY_VERIFY(!window);
        QCOMPARE(worker->closeRequests, 0);
    }

    // Closing a detached console anywhere closes it everywhere, and its
    // connection once.
    void closeDetached_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("window's tab") << QStringLiteral("window tab");
        QTest::newRow("main bar's placeholder") << QStringLiteral("placeholder");
        QTest::newRow("window closed") << QStringLiteral("window");
        QTest::newRow("topology closed") << QStringLiteral("topology");
    }
    void closeDetached()
    {
        QFETCH(QString, where);
        HandWorker* web = open(_web);
        HandWorker* db = open(_db);
        QVERIFY(web && db);
        QPointer<RemoteControlSeparateWindow> window = labBar()->detachTab(labBar()->indexOfEntity(_web));
        QVERIFY(window);
        // A second console dropped onto the window.
        Q_EMIT window->tabBar()->dropRemoteDisplayRequested(_db);
        labBar()->tabMovedAway(labBar()->indexOfEntity(_db));
        QCOMPARE(tabIds(window->tabBar()), (QList<qlonglong>{ _web, _db }));
        QCOMPARE(windowOf(_db), window.data());

        if (where == QLatin1String("window tab")) {
            Q_EMIT window->tabBar()->tabCloseRequested(0);
        } else if (where == QLatin1String("placeholder")) {
            Q_EMIT labBar()->tabCloseRequested(labBar()->indexOfEntity(_web));
        } else if (where == QLatin1String("window")) {
            window->close();
        } else {
            _content->topologyClosedSlot(_lab->uuid());
        }
        QCOMPARE(web->closeRequests, 1);
        const bool both = where == QLatin1String("window") || where == QLatin1String("topology");
        QCOMPARE(db->closeRequests, both ? 1 : 0);
        if (where == QLatin1String("topology")) {
            QVERIFY(!_content->bar(_lab->uuid()));
            QTRY_VERIFY(!window);
            return;
        }
        QCOMPARE(labBar()->indexOfEntity(_web), -1);
        QCOMPARE(labBar()->indexOfEntity(_db) == -1, both);
        QCOMPARE(pageKinds(_lab.get()).size(), both ? 1 : 2);
        if (both) {
            QTRY_VERIFY(!window);
        } else {
            QCOMPARE(tabIds(window->tabBar()), QList<qlonglong>{ _db });
            QCOMPARE(window->stack()->count(), 1);
        }
        // The end of the connection takes the view, then its page.
        QPointer<RemoteView> view = _manager->view(_web);
        web->end();
        QTRY_VERIFY(!view);
        QTRY_VERIFY(!_manager->hasConnection(_web));
    }

    // A connection that ends by itself closes its tab and page; a console
    // asked for again while its old connection closes keeps the new one.
    void connectionEnd()
    {
        HandWorker* web = open(_web);
        QVERIFY(web);
        QPointer<QWidget> page = _lab->container->page(1);
        QPointer<RemoteView> view = _manager->view(_web);
        web->end();
        QCOMPARE(tabIds(labBar()), QList<qlonglong>{ 0 });
        QCOMPARE(pageKinds(_lab.get()), QStringList{ "editor" });
        QTRY_VERIFY(!view && !page);

        HandWorker* first = open(_web);
        Q_EMIT labBar()->tabCloseRequested(1);
        QCOMPARE(first->closeRequests, 1);
        HandWorker* second = open(_web, 5902);
        QVERIFY(second && second != first);
        QCOMPARE(tabIds(labBar()), (QList<qlonglong>{ 0, _web }));
        first->end();
        QTest::qWait(50);
        QVERIFY(_manager->hasConnection(_web));
        QCOMPARE(tabIds(labBar()), (QList<qlonglong>{ 0, _web }));
        QCOMPARE(pageKinds(_lab.get()), (QStringList{ "editor", "console" }));
        QCOMPARE(second->closeRequests, 0);
    }

    // A console's failure is told once, by the topology that holds the
    // console, however many topologies are open.
    void connectionErrorToldOnce()
    {
        HandWorker* web = open(_web);
        QVERIFY(web);
        QStringList told;
        QPointer<QMessageBox> answered;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == answered)
                return;
            answered = box;
            told << box->text();
            QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        });
        answer.start(10);
        Q_EMIT web->connectionError(QStringLiteral("Secure console connection refused"));
        QTest::qWait(200);
        QCOMPARE(told, QStringList{ QStringLiteral("vm %1: Secure console connection refused").arg(_web) });
    }

    // With the detach option ticked a new console opens in its own window
    // behind a placeholder, and the editor stays shown.
    void detachOption_data()
    {
        QTest::addColumn<QVariant>("option");
        QTest::addColumn<bool>("detached");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("unticked") << QVariant(0) << false;
        QTest::newRow("ticked") << QVariant(2) << true;
    }
    void detachOption()
    {
        QFETCH(QVariant, option);
        QFETCH(bool, detached);
        QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
        if (option.isValid())
            settings.setValue(QStringLiteral("detachedTabOption"), option);
        settings.sync();
        QVERIFY(open(_web));
        QCOMPARE(labBar()->remoteTabData(1).detached, detached);
        QCOMPARE(labBar()->currentIndex(), detached ? 0 : 1);
        QCOMPARE(windowOf(_web) != nullptr, detached);
    }

    // Switching topologies keeps each one's tabs; closing the last shows
    // "No topology open" again.
    void topologiesKeepTheirBars()
    {
        QVERIFY(open(_web));
        makeCurrent(_other.get());
        QVERIFY(open(_elsewhere));
        QCOMPARE(tabIds(_content->currentBar()), (QList<qlonglong>{ 0, _elsewhere }));
        makeCurrent(_lab.get());
        QCOMPARE(_content->currentBar(), labBar());
        QCOMPARE(tabIds(labBar()), (QList<qlonglong>{ 0, _web }));
        _content->closeAllTopologies();
        QCOMPARE(_content->currentBar()->count(), 1);
        QCOMPARE(_content->currentBar()->tabText(0), QStringLiteral("No topology open"));
        QVERIFY(!_content->bar(_lab->uuid()) && !_content->bar(_other->uuid()));
    }

    // The view hears one size, 300 ms after the last resize, never an
    // empty one.
    void resizeHandOver()
    {
        QScrollArea area;
        auto* view = new ImageRemoteView;
        area.setWidget(view);
        new ScrollAreaResizeEater(&area, view);
        QSignalSpy sizes(view, &RemoteView::resized);
        area.show();
        for (int step = 0; step < 5; ++step) {
            area.resize(300 + 20 * step, 200 + 10 * step);
            QTest::qWait(50);
        }
        area.resize(0, 100);
        QTest::qWait(50);
        area.resize(420, 260);
        QVERIFY(sizes.isEmpty());
        QTRY_COMPARE(sizes.count(), 1);
        QCOMPARE(sizes.at(0).at(0).toSize(), area.viewport()->size());
        QTest::qWait(400);
        QCOMPARE(sizes.count(), 1);
    }

    // The mosaic's rows: exactly three named roles, the text and image of
    // a row, rows following opened and ended consoles, screenshots only for
    // its own ids.
    void mosaicModel()
    {
        const QString uuid = QStringLiteral("33333333-3333-3333-3333-333333333333");
        ScreenshotModel model(uuid);
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles, (QHash<int, QByteArray>{ { 257, "roleInformation" }, { 258, "roleImage" }, { 259, "roleId" } }));

        model.addView(_web, endpoint(5901));
        model.addView(_db, Vsr::RemoteDisplayInfo());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("10.0.0.5:5901 id:4294967337"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral(":0 id:17"));
        QCOMPARE(model.index(0, 0).data(259).toLongLong(), _web);

        // Before any screenshot: a black 200 x 200 stands in.
        const QString url = model.index(1, 0).data(258).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^image://modelProvider/row%1/1/\\d\\d-\\d\\d-\\d{4}:\\d\\d\\.\\d\\d\\.\\d\\d$")
                                        .arg(uuid))
                     .match(url)
                     .hasMatch(),
                 qPrintable(url));
        QImage shown = model.imageProvider()->requestImage(QStringLiteral("x"), nullptr, QSize());
        QCOMPARE(shown.size(), QSize(200, 200));
        QCOMPARE(shown.pixel(100, 100), qRgb(0, 0, 0));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QImage screen(640, 480, QImage::Format_RGB32);
        screen.fill(Qt::green);
        model.screenshotChange(_elsewhere, screen);
        QVERIFY(changed.isEmpty());
        model.screenshotChange(_db, screen);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.index(1, 0).data(Qt::DecorationRole).value<QImage>().size(), QSize(200, 200));
        model.index(1, 0).data(258);
        QCOMPARE(model.imageProvider()->requestImage(QStringLiteral("x"), nullptr, QSize()), screen);

        model.removeView(_web);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.index(0, 0).data(258).toString().contains(QStringLiteral("/0/")));
        QCOMPARE(model.index(0, 0).data(259).toLongLong(), _db);
        model.removeView(_web);
        QCOMPARE(model.rowCount(), 1);
        delete model.imageProvider();
    }

    // The scene loads, follows the widget's size, shows one thumbnail per
    // row, and a click gives the console's id, whole.
    void mosaicScene()
    {
        ScreenshotModel model(QStringLiteral("44444444-4444-4444-4444-444444444444"));
        model.addView(_db, endpoint(5901));
        model.addView(_web, endpoint(5902));
        TopologyScreenshotDeclarativeView view(&model);
        QCOMPARE(view.status(), QQuickWidget::Ready);
        view.resize(700, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.anchor()->width(), 700);
        QCOMPARE(view.rootObject()->width(), 700.0);
        QSignalSpy clicked(&view, &TopologyScreenshotDeclarativeView::screenshotClicked);
        // The second cell starts at x 300.
        QTRY_VERIFY(view.rootObject()->childItems().size() > 0);
        QTest::qWait(100);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(350, 50));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toLongLong(), _web);
    }

    // With the mosaic on, the container's page 1 is the mosaic, the bar's
    // tab 1 "Mosaic", and console pages follow.
    void mosaicPage()
    {
        OpenTopology mosaic(3, QStringLiteral("55555555-5555-5555-5555-555555555555"), { 31 }, _content.get(), true);
        QVERIFY(mosaic.container->mosaicView());
        QCOMPARE(mosaic.container->pageCount(), 2);
        QCOMPARE(mosaic.container->page(1), mosaic.container->mosaicView());
        QVERIFY(open(31));
        QCOMPARE(mosaic.container->pageCount(), 3);
        QCOMPARE(mosaic.container->screenshotModel()->rowCount(), 1);
        _manager->closeConnection(31);
        HandWorker::all.last()->end();
        QCOMPARE(mosaic.container->screenshotModel()->rowCount(), 0);
    }
};

int main(int argc, char** argv)
{
    // The mosaic's scene drawn without OpenGL, as offscreen allows.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    tst_ConsoleTabs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_consoletabs.moc"
