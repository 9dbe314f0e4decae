// The topology workspace in the main window, against the local platform
// master through the router: the catalog dialog after login, opening a
// topology (once), its properties (also from the opened-topology list), the
// Topology settings taking effect, the entity actions and the immutability
// toggle on the selection, creating, saving and reopening one, save as
// (accepted, refused, ending on another page), the question about unsaved changes, a refused
// save, Close All with the save-all dialog cancelled, an unload pushed by the
// platform and a disconnection.
#include <CapronaSession.h>
#include <CapronaStatusBar.h>
#include <ConnectionStatusWidget.h>
#include <CpnMainWindow.h>
#include <EntryPropertiesDialog.h>
#include <Page.h>
#include <LoadedTopologyModel.h>
#include <LoginService.h>
#include <TopologyContainer.h>
#include <TopologyContentWidget.h>
#include <TopologyListWidget.h>
#include <TopologyOverviewWidget.h>
#include <TopologyFormatSettingsWidget.h>
#include <TopologyScene.h>
#include <TopologyTabBarContent.h>
#include <TopologyView.h>
#include <TopologyViewArea.h>
#include <WireGraphics.h>
#include <TopologyWidget.h>

#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>
#include <DialogLogin.h>
#include <ModalAnswer.h>

#include <libvsrclient/entity/GenericEntity.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QToolBar>
#include <QTreeView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QMenu>
#include <QSettings>
#include <QtTest>

using namespace Cpn;

using CpnTest::answerDialog;

namespace
{

const char* const kWebLab = "Web lab";

// Hands the next modal widget of that class to act, from inside its exec().
// Clicks the dialog's accepting button (Ok, Save).
void clickOk(QDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            button->click();
            return;
        }
    }
}

} // namespace

class TestWorkspaceE2e : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    LoopbackFramework m_framework;
    MasterControl m_control;
    CpnMainWindow* m_window = nullptr;

    TopologyWidget* workspace() const { return m_window->topologyWidget(); }
    QAction* action(const char* name) const { return workspace()->findChild<QAction*>(QString::fromLatin1(name)); }
    VsrClient::TopologyManager* manager() const { return CapronaSession::instance()->topologyManager(); }

    // The open topology of that name, or null.
    TopologyViewArea* areaNamed(const QString& name) const
    {
        for (int index = 1; index < workspace()->count(); ++index) {
            auto* container = qobject_cast<TopologyContainer*>(workspace()->widget(index));
            TopologyViewArea* area = container ? container->topologyViewArea() : nullptr;
            if (area && area->topologyEntry() && area->topologyEntry()->name() == name)
                return area;
        }
        return nullptr;
    }
    int openPages() const { return workspace()->count() - 1; }
    template <typename T>
    T* dockContent(const char* dock) const
    {
        auto* holder = m_window->findChild<QDockWidget*>(QString::fromLatin1(dock));
        return holder ? qobject_cast<T*>(holder->widget()) : nullptr;
    }
    QStringList loadedNames() const
    {
        QStringList names;
        LoadedTopologyModel* model = workspace()->loadedTopologyModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }
    int calls(const std::string& operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : m_control->calls())
            count += call.operation == operation ? 1 : 0;
        return count;
    }

    // Logs in; the catalog dialog that follows chooses these topologies.
    bool logIn(const QStringList& topologies)
    {
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        CpnTest::answerLogin(server, user, password, topologies);
        m_window->findChild<QAction*>(QStringLiteral("actionConnect"))->trigger();
        return m_window->session() != nullptr;
    }
    // Opens these topologies through the Open topology action.
    void open(const QStringList& names)
    {
        CpnTest::chooseInCatalog(names);
        action("action_Open_topology")->trigger();
    }
    // Gives the open topology unsaved changes.
    static bool modify(VsrClient::Topology* topology)
    {
        const Vsr::TopologyLayout layout = topology->layout();
        topology->setLayout(layout.width + 50, layout.height, layout.backgroundColor, layout.hasBackgroundImage);
        return QTest::qWaitFor([topology] { return topology->isModified(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        MessageRecorder::install();
        CpnTest::useTemporarySettings(m_dir);
        m_framework.setControlEnabled(true);
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(m_control.open(m_framework), 10000);
        m_window = CpnTest::startMainWindow();
        QVERIFY(m_window->topologyWidget());
    }

    void beforeLoginOnlyTheStartPage()
    {
        QCOMPARE(workspace()->count(), 1);
        QVERIFY(!workspace()->currentTopologyArea());
        for (const char* name : {"action_Create_topology", "action_Open_topology", "action_Close_topology",
                                 "action_Save_topology", "action_Topology_properties"})
            QVERIFY2(!action(name)->isEnabled(), name);
    }

    void loginOpensTheChosenTopologyOnce()
    {
        QVERIFY(logIn({QString::fromLatin1(kWebLab)}));
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(kWebLab), 15000);
        TopologyViewArea* area = areaNamed(kWebLab);
        QCOMPARE(workspace()->currentTopologyArea(), area);
        QCOMPARE(m_window->serverOperationCount(), 0);
        QCOMPARE(loadedNames(), QStringList{kWebLab});
        QTRY_COMPARE_WITH_TIMEOUT(area->topology()->entities(false).size(), 3, 15000);
        for (const char* name : {"action_Close_topology", "action_Close_all_topologies", "action_Save_topology",
                                 "action_Resize_Scene", "action_Draw_wire", "action_Topology_properties"})
            QVERIFY2(action(name)->isEnabled(), name);

        // The tool bars, the side bars and the overview follow the page.
        auto* selector = m_window->findChild<QToolBar*>(QStringLiteral("topologyToolBar"))
                             ->findChild<QComboBox*>(QStringLiteral("topologyComboBox"));
        QVERIFY(selector);
        QCOMPARE(selector->currentText(), QString::fromLatin1(kWebLab));
        QVERIFY(m_window->findChild<QToolBar*>(QStringLiteral("entityToolBar"))->isAncestorOf(workspace()->defineButton()));
        auto* content = dockContent<TopologyContentWidget>("topologyContentDockWidget");
        QVERIFY(content);
        QTRY_VERIFY(content->view()->model() && content->view()->model()->rowCount() > 0);
        QCOMPARE(dockContent<TopologyOverviewWidget>("topologyOverviewDockWidget")->shownPreview(),
                 area->zoomPreviewView());
        auto* opened = dockContent<TopologyListWidget>("topologyListDockWidget");
        QVERIFY(opened);
        QCOMPARE(opened->view()->model()->rowCount(), 1);
        // Screenshots are as transparent as the checked menu entry says.
        QVERIFY(action("action_Toggle_Snapshot_Transparent_Background")->isChecked());
        QVERIFY(area->isSnapshotTransparentBackground());

        // Chosen again: the same page, nothing loaded.
        const int loads = calls("loadTopology");
        open({QString::fromLatin1(kWebLab)});
        QCOMPARE(openPages(), 1);
        QCOMPARE(workspace()->currentTopologyArea(), area);
        QCOMPARE(calls("loadTopology"), loads);
    }

    // Topology properties edit a copy of the open topology's entry: Apply
    // sends it to the topology, and the entry changes when the platform
    // pushes it back.
    void topologyPropertiesSendTheEditedCopy()
    {
        TopologyViewArea* area = areaNamed(kWebLab);
        QVERIFY(area);
        VsrClient::TopologyEntry* entry = area->topologyEntry();
        const QString before = entry->description();
        const QString edited = QStringLiteral("<b>edited</b> from the workspace");
        const int updates = calls("updateEntry");
        bool applied = false;
        answerDialog("Cpn::EntryPropertiesDialog", [&](QDialog* dialog) {
            auto* properties = static_cast<EntryPropertiesDialog*>(dialog);
            auto* description = QTest::qWaitFor([properties] { return properties->currentPage(); }, 15000)
                                    ? properties->currentPage()->findChild<QTextEdit*>()
                                    : nullptr;
            if (!description) {
                dialog->reject();
                return;
            }
            description->setPlainText(edited);
            // Nothing reaches the cached entry before the platform has it.
            applied = entry->description() == before;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Apply"))
                    button->click();
            }
        });
        action("action_Topology_properties")->trigger();
        QVERIFY(applied);
        QTRY_COMPARE_WITH_TIMEOUT(calls("updateEntry"), updates + 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(entry->description(), edited, 15000);
    }

    // Properties in the opened-topology list without a current row is the
    // current page's.
    void openedListPropertiesWithoutARow()
    {
        auto* opened = dockContent<TopologyListWidget>("topologyListDockWidget");
        QVERIFY(opened);
        opened->view()->setCurrentIndex(QModelIndex());
        QAction* properties = nullptr;
        for (QAction* candidate : opened->findChildren<QAction*>()) {
            if (candidate->text() == QLatin1String("Properties"))
                properties = candidate;
        }
        QVERIFY(properties);
        QString shown;
        answerDialog(
            "Cpn::EntryPropertiesDialog",
            [&shown](QDialog* dialog) {
                shown = dialog->windowTitle();
                dialog->reject();
            },
            5000);
        properties->trigger();
        QTRY_VERIFY2(shown.contains(QLatin1String(kWebLab)), qPrintable(shown));
    }

    // Saving the Topology settings page redraws every entity of the open
    // topologies and hands the new default wire colour to the workspace and
    // its views, without a restart.
    void topologySettingsTakeEffectAtOnce()
    {
        TopologyViewArea* area = areaNamed(kWebLab);
        QVERIFY(area);
        QSignalSpy refreshed(area->topology(), &VsrClient::Topology::entityRefreshed);
        QSettings settings;
        settings.setValue(QStringLiteral("Topology/WireDefaultColor"), QStringLiteral("ff8000"));
        TopologyFormatSettingsWidget page;
        page.load(&settings);
        QVERIFY(page.validate());
        page.save(&settings);
        QCOMPARE(workspace()->wireDefaultColor(), QColor(255, 128, 0));
        QCOMPARE(area->view()->wireDefaultColor(), QColor(255, 128, 0));
        QTRY_VERIFY(refreshed.size() >= area->topology()->entities(false).size());
        settings.remove(QStringLiteral("Topology"));
        workspace()->setWireDefaultColor(Qt::black);
    }

    // The entity actions act on the selected live entity, and follow its
    // status as the platform pushes it: defined, started, stopped and
    // undefined again.
    void entityActionsFollowTheSelectedEntity()
    {
        TopologyViewArea* area = areaNamed(kWebLab);
        QVERIFY(area);
        VsrClient::GenericEntity* entity = nullptr;
        for (VsrClient::GenericEntity* candidate : area->topology()->entities(false)) {
            if (!candidate->isDefined() && !candidate->supportedNodes().isEmpty()) {
                entity = candidate;
                break;
            }
        }
        QVERIFY(entity);
        QPointer<VsrClient::GenericEntity> guarded(entity);
        workspace()->setSelection({entity->id()});
        QTRY_VERIFY(action("action_Define_entity")->isEnabled());
        QVERIFY(!action("action_Start_entity")->isEnabled());
        QVERIFY(!action("action_Undefine_entity")->isEnabled());

        // Two nodes: the Define button gets a menu, its default entry defines.
        QVERIFY(workspace()->defineButton()->menu());
        QVERIFY(!workspace()->defineButton()->menu()->actions().isEmpty());
        action("action_Define_entity")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(guarded && guarded->isDefined(), 15000);
        // The node name is asked for once the status says defined.
        QTRY_VERIFY_WITH_TIMEOUT(entity->supportedNodes().contains(entity->nodeName()), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(action("action_Start_entity")->isEnabled(), 15000);
        QVERIFY(!action("action_Define_entity")->isEnabled());

        action("action_Start_entity")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(entity->status(), int(Vsr::STARTED), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(action("action_Stop_entity")->isEnabled(), 15000);
        QVERIFY(!action("action_Start_entity")->isEnabled());

        action("action_Stop_entity")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(entity->status(), int(Vsr::STOPPED), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(action("action_Undefine_entity")->isEnabled(), 15000);

        action("action_Undefine_entity")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!entity->isDefined(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(action("action_Define_entity")->isEnabled(), 15000);
        // Nothing selected, nothing to act on.
        workspace()->setSelection({});
        QTRY_VERIFY(!action("action_Define_entity")->isEnabled());
        QCOMPARE(m_window->serverOperationCount(), 0);
    }

    // The immutability toggle sends a changed copy of the entry: the entry
    // the client holds changes only when the platform pushes it back.
    void immutabilityToggleSendsACopy()
    {
        TopologyViewArea* area = areaNamed(kWebLab);
        QVERIFY(area);
        VsrClient::GenericEntity* entity = nullptr;
        for (VsrClient::GenericEntity* candidate : area->topology()->entities(false)) {
            if (!candidate->isDefined() && qobject_cast<VsrClient::DomainEntry*>(candidate->entry()))
                entity = candidate;
        }
        QVERIFY(entity);
        workspace()->setSelection({entity->id()});
        QAction* toggle = action("action_Toggle_Entity_Immutability");
        QTRY_VERIFY(toggle->isEnabled());

        for (const bool immutable : {true, false}) {
            auto* entry = qobject_cast<VsrClient::DomainEntry*>(entity->entry());
            QCOMPARE(entry->isImmutable(), !immutable);
            const int updates = calls("updateEntry");
            toggle->trigger();
            QCOMPARE(entry->isImmutable(), !immutable);
            QTRY_COMPARE_WITH_TIMEOUT(calls("updateEntry"), updates + 1, 15000);
            QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<VsrClient::DomainEntry*>(entity->entry())->isImmutable(),
                                      immutable, 15000);
        }
        workspace()->setSelection({});

        // What the platform did to the lab's entities is saved, so that the
        // flows below start from an unmodified lab.
        if (area->topology()->isModified()) {
            action("action_Save_topology")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!area->topology()->isModified(), 15000);
            QTRY_COMPARE(m_window->serverOperationCount(), 0);
        }
    }

    // Entity properties edit a copy of the selected entity's entry, which is
    // editable while the entity is undefined: Apply sends the copy to the
    // entity, and the entry changes when the platform pushes it back.
    void entityPropertiesSendTheEditedCopy()
    {
        TopologyViewArea* area = areaNamed(kWebLab);
        QVERIFY(area);
        VsrClient::GenericEntity* entity = nullptr;
        for (VsrClient::GenericEntity* candidate : area->topology()->entities(false)) {
            if (candidate->status() == int(Vsr::UNDEFINED))
                entity = candidate;
        }
        QVERIFY(entity);
        workspace()->setSelection({entity->id()});
        QTRY_VERIFY(action("action_Properties")->isEnabled());
        VsrClient::EntityEntry* entry = entity->entry();
        const QString before = entry->shortName();
        const QString edited = QStringLiteral("<i>renamed</i> in the editor");
        const int updates = calls("updateEntry");
        bool editable = false;
        bool untouched = false;
        answerDialog("Cpn::EntryPropertiesDialog", [&](QDialog* dialog) {
            auto* properties = static_cast<EntryPropertiesDialog*>(dialog);
            QLineEdit* longName = nullptr;
            if (QTest::qWaitFor([properties] { return properties->currentPage(); }, 15000)) {
                for (QLabel* label : properties->currentPage()->findChildren<QLabel*>()) {
                    if (label->text() == QLatin1String("Long name: "))
                        longName = qobject_cast<QLineEdit*>(label->buddy());
                }
            }
            QPushButton* apply = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Apply"))
                    apply = button;
            }
            if (!longName || !apply) {
                dialog->reject();
                return;
            }
            editable = apply->isEnabled() && longName->isEnabled();
            longName->setText(edited);
            untouched = entity->entry()->shortName() == before;
            apply->click();
        });
        action("action_Properties")->trigger();
        QVERIFY(editable);
        QVERIFY(untouched);
        QTRY_COMPARE_WITH_TIMEOUT(calls("updateEntry"), updates + 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(entity->entry()->shortName(), edited, 15000);
        workspace()->setSelection({});
    }

    // A wire removed on the platform while its properties are open closes
    // the dialog with the reason; the editor goes on without its item.
    void wirePropertiesAbortedWhenTheWireGoes()
    {
        TopologyViewArea* area = areaNamed(kWebLab);
        QVERIFY(area);
        QVERIFY(!area->topology()->wires().isEmpty());
        VsrClient::GenericEntity* wire = area->topology()->wires().values().first();
        const qlonglong id = wire->id();
        const QString name = wire->name();
        QVERIFY(area->wireItems().contains(id));
        area->scene()->clearSelection();
        area->wireItems().value(id)->setSelected(true);
        QTRY_VERIFY(action("action_Properties")->isEnabled());
        QString title;
        QString text;
        bool shown = false;
        answerDialog("Cpn::EntryPropertiesDialog", [&](QDialog* dialog) {
            auto* properties = static_cast<EntryPropertiesDialog*>(dialog);
            shown = properties->windowTitle().contains(name);
            CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
            wire->remove();
        });
        action("action_Properties")->trigger();
        QVERIFY(shown);
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(text, QStringLiteral("\"%1\" was deleted. Operation aborted.").arg(name));
        QVERIFY(!area->wireItems().contains(id));
        QVERIFY(!QApplication::activeModalWidget());

        // The removal has changed the topology; saved, it is clean again for
        // the next case.
        QTRY_VERIFY_WITH_TIMEOUT(area->topology()->isModified(), 15000);
        action("action_Save_topology")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!area->topology()->isModified(), 15000);
        QTRY_COMPARE(m_window->serverOperationCount(), 0);
    }

    void createSaveCloseAndReopen()
    {
        answerDialog("Cpn::TopologySizeDialog", clickOk);
        action("action_Create_topology")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(openPages(), 2, 15000);
        QCOMPARE(m_window->serverOperationCount(), 0);
        TopologyViewArea* created = workspace()->currentTopologyArea();
        QVERIFY(created && created->topologyEntry()->isNew());

        // The first save asks for the catalog entry.
        answerDialog("Cpn::TopologySaveDialog", [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("saveAsLineEdit"))->setText(QStringLiteral("Bench lab"));
            clickOk(dialog);
        });
        action("action_Save_topology")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->serverOperationCount(), 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!created->topologyEntry()->isNew(), 15000);
        QCOMPARE(created->topologyEntry()->name(), QStringLiteral("Bench lab"));

        action("action_Close_topology")->trigger();
        QTRY_COMPARE(openPages(), 1);
        QVERIFY(!areaNamed(QStringLiteral("Bench lab")));
        QCOMPARE(loadedNames(), QStringList{kWebLab});

        QTRY_VERIFY(session()->topologyEntryCatalog()->topologyEntries().size() == 3);
        open({QStringLiteral("Bench lab")});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(QStringLiteral("Bench lab")), 15000);
        QCOMPARE(workspace()->currentTopologyArea(), areaNamed(QStringLiteral("Bench lab")));
        QCOMPARE(m_window->serverOperationCount(), 0);
    }

    // Save as keeps the page, now under the new entry's UUID; a refused
    // save as shows the platform's reason and ends its busy count.
    void saveAsKeepsThePage()
    {
        TopologyViewArea* area = workspace()->currentTopologyArea();
        QVERIFY(area && !area->topologyEntry()->isNew());
        const QString oldUuid = area->topologyEntry()->uuid();
        const int screenshots = calls("setScreenshot");
        answerDialog("Cpn::TopologySaveDialog", [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("saveAsLineEdit"))->setText(QStringLiteral("Bench lab 2"));
            clickOk(dialog);
        });
        action("action_Save_topology_as")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(area->topologyEntry()->uuid() != oldUuid, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->serverOperationCount(), 0, 15000);
        const QString newUuid = area->topologyEntry()->uuid();
        QCOMPARE(area->topologyEntry()->name(), QStringLiteral("Bench lab 2"));
        QCOMPARE(workspace()->currentTopologyArea(newUuid), area);
        QVERIFY(!workspace()->currentTopologyArea(oldUuid));
        QCOMPARE(workspace()->currentTopologyArea(), area);
        QTRY_VERIFY(loadedNames().contains(QStringLiteral("Bench lab 2")));
        // The new entry's screenshot went up once every model knew the entry:
        // a normal save as logs no warning.
        QTRY_VERIFY_WITH_TIMEOUT(calls("setScreenshot") > screenshots, 15000);
        for (const RecordedMessage& message : MessageRecorder::messages())
            QVERIFY2(!message.text.contains(QLatin1String("not in cache")), qPrintable(message.text));

        m_control->scriptException("", "saveTopologyAs", "::Vsr::SaveError", "no room for a copy");
        QSignalSpy failed(workspace(), &TopologyWidget::topologySaveFailed);
        answerDialog("Cpn::TopologySaveDialog", [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("saveAsLineEdit"))->setText(QStringLiteral("Bench lab 3"));
            clickOk(dialog);
        });
        QString title;
        QString text;
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        action("action_Save_topology_as")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("Error"), 15000);
        QCOMPARE(text, QStringLiteral("Could not save topology with UUID \"%1\"\nno room for a copy").arg(newUuid));
        QCOMPARE(m_window->serverOperationCount(), 0);
        QVERIFY(failed.isEmpty());
        QCOMPARE(area->topologyEntry()->uuid(), newUuid);
        QCOMPARE(workspace()->currentTopologyArea(newUuid), area);
    }

    // A save as that ends after the user went to another page leaves that
    // page's console bar shown; the saved one's comes back with its page.
    void saveAsEndingOnAnotherPage()
    {
        TopologyViewArea* saved = workspace()->currentTopologyArea();
        TopologyViewArea* other = areaNamed(kWebLab);
        QVERIFY(saved && other && saved != other);
        const QString oldUuid = saved->topologyEntry()->uuid();
        const QString otherUuid = other->topologyEntry()->uuid();
        answerDialog("Cpn::TopologySaveDialog", [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("saveAsLineEdit"))->setText(QStringLiteral("Bench lab 4"));
            clickOk(dialog);
        });
        action("action_Save_topology_as")->trigger();
        workspace()->setCurrentTopology(otherUuid);
        QTRY_VERIFY_WITH_TIMEOUT(saved->topologyEntry()->uuid() != oldUuid, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->serverOperationCount(), 0, 15000);
        auto* bars = m_window->findChild<TopologyTabBarContent*>();
        QVERIFY(bars);
        QCOMPARE(workspace()->currentTopologyArea(), other);
        QCOMPARE(bars->currentBar(), bars->bar(otherUuid));
        const QString newUuid = saved->topologyEntry()->uuid();
        workspace()->setCurrentTopology(newUuid);
        QVERIFY(bars->bar(newUuid));
        QCOMPARE(bars->currentBar(), bars->bar(newUuid));
    }

    void reopenedAfterCloseAllIsShown()
    {
        // Closing every page, the current one included, leaves no stale
        // current topology: opening that one again shows and follows it.
        const QString current = workspace()->currentTopologyArea()->topologyEntry()->name();
        QVERIFY(workspace()->closeAllTopologiesSlot());
        QCOMPARE(openPages(), 0);
        QVERIFY(!workspace()->currentTopologyArea());
        QVERIFY(!action("action_Close_topology")->isEnabled());

        open({current});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(current), 15000);
        TopologyViewArea* area = areaNamed(current);
        QCOMPARE(workspace()->currentTopologyArea(), area);
        QSignalSpy zoom(workspace(), &TopologyWidget::zoomValueChanged);
        area->setZoomValue(150);
        QTRY_VERIFY(!zoom.isEmpty());
    }

    void modifiedCloseAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << true << false;
        QTest::newRow("save") << int(QMessageBox::Save) << true << true << true;
    }

    void modifiedCloseAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        if (!areaNamed(kWebLab))
            open({QString::fromLatin1(kWebLab)});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(kWebLab), 15000);
        QPointer<TopologyViewArea> area = areaNamed(kWebLab);
        const QString uuid = area->topologyEntry()->uuid();
        QVERIFY(modify(area->topology()));
        const int saves = calls("saveTopology");

        QString title;
        QString text;
        CpnTest::answerMessageBox(QMessageBox::StandardButton(answer), &title, &text);
        QCOMPARE(workspace()->closeTopologySlot(uuid), result);
        QCOMPARE(title, QStringLiteral("Changes might be lost..."));
        QCOMPARE(text, QStringLiteral("The topology 'Web lab' has been modified."));
        // A saved page closes once the platform confirmed the save.
        QTRY_COMPARE_WITH_TIMEOUT(!areaNamed(kWebLab), closed, 15000);
        QTRY_COMPARE(m_window->serverOperationCount(), 0);
        QCOMPARE(calls("saveTopology") - saves, saved ? 1 : 0);
    }

    void refusedSaveIsShownAndEnds()
    {
        if (!areaNamed(kWebLab))
            open({QString::fromLatin1(kWebLab)});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(kWebLab), 15000);
        workspace()->setCurrentTopology(areaNamed(kWebLab)->topologyEntry()->uuid());
        QCOMPARE(workspace()->currentTopologyArea(), areaNamed(kWebLab));
        const QString uuid = areaNamed(kWebLab)->topologyEntry()->uuid();
        m_control->scriptException("", "saveTopology", "::Vsr::SaveError", "the storage is full");

        QSignalSpy failed(workspace(), &TopologyWidget::topologySaveFailed);
        QString title;
        QString text;
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        action("action_Save_topology")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(text, QStringLiteral("Could not save topology with UUID \"%1\"\nthe storage is full").arg(uuid));
        QCOMPARE(m_window->serverOperationCount(), 0);
        QVERIFY(areaNamed(kWebLab));
    }

    void closeAllKeepsTheModifiedWhenCancelled()
    {
        if (!areaNamed(QStringLiteral("Bench lab")))
            open({QStringLiteral("Bench lab")});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(QStringLiteral("Bench lab")), 15000);
        QVERIFY(areaNamed(kWebLab));
        QVERIFY(modify(areaNamed(kWebLab)->topology()));
        QVERIFY(!areaNamed(QStringLiteral("Bench lab"))->topology()->isModified());

        answerDialog("Cpn::TopologySaveAllDialog", [](QDialog* dialog) { dialog->reject(); });
        QVERIFY(!workspace()->closeAllTopologiesSlot());
        // The unmodified one closed at once; the other one stays.
        QVERIFY(!areaNamed(QStringLiteral("Bench lab")));
        QVERIFY(areaNamed(kWebLab));
        QCOMPARE(openPages(), 1);
    }

    void unloadedOnTheServerClosesThePage()
    {
        QTRY_VERIFY(areaNamed(kWebLab));
        const QString uuid = areaNamed(kWebLab)->topologyEntry()->uuid();
        QString title;
        QString text;
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        manager()->unloadTopologyByUUID(uuid);
        QTRY_VERIFY_WITH_TIMEOUT(!areaNamed(kWebLab), 15000);
        QTRY_COMPARE(text, QStringLiteral("Topology \"Web lab\" has been unloaded."));
        QCOMPARE(title, QStringLiteral("Topology close"));
        QVERIFY(loadedNames().isEmpty());
        QCOMPARE(workspace()->currentWidget(), workspace()->widget(0));
    }

    void disconnectClosesThePagesFirst()
    {
        if (!areaNamed(kWebLab))
            open({QString::fromLatin1(kWebLab)});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(kWebLab), 15000);
        const int closes = calls("closeTopology");
        answerDialog("Cpn::ConnectionDialog", [](QDialog* dialog) { dialog->reject(); });
        // Modified topologies are closed without saving.
        if (areaNamed(kWebLab)->topology()->isModified()) {
            answerDialog("Cpn::TopologySaveAllDialog", [](QDialog* dialog) {
                dialog->findChild<QPushButton*>(QStringLiteral("pbDeselectAll"))->click();
                clickOk(dialog);
            });
        }
        m_window->findChild<QAction*>(QStringLiteral("actionDisconnect"))->trigger();
        QTRY_VERIFY(!m_window->session());
        QTRY_COMPARE(openPages(), 0);
        QCOMPARE(workspace()->currentWidget(), workspace()->widget(0));
        QVERIFY(loadedNames().isEmpty());
        for (const char* name : {"action_Create_topology", "action_Open_topology", "action_Close_topology"})
            QVERIFY2(!action(name)->isEnabled(), name);
        // Closing before the disconnection told the platform; the end of
        // the session itself does not.
        QCOMPARE(calls("closeTopology") - closes, 1);
    }

    // The router goes while a topology is open with a dialog over it: the
    // dialog closes, every page goes with the session (the start page is
    // shown, the content dock is empty, Close and Save are off) and the
    // status bar says so. After a new login, closing the new page leaves no
    // page of the old session behind.
    void lostSessionClosesEveryPage()
    {
        // The login dialog offered after the previous disconnection comes
        // from a queued call: it is answered before this test's own login.
        QTest::qWait(500);
        if (!m_window->session())
            QVERIFY(logIn({QString::fromLatin1(kWebLab)}));
        else if (!areaNamed(kWebLab))
            open({QString::fromLatin1(kWebLab)});
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(kWebLab), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(areaNamed(kWebLab)->topology()->entities(false).size(), 3, 15000);
        auto* content = dockContent<TopologyContentWidget>("topologyContentDockWidget");
        QTRY_VERIFY(content->view()->model() && content->view()->model()->rowCount() > 0);

        QPointer<QDialog> properties;
        QString lossText;
        bool loginOffered = false;
        CpnTest::answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || qobject_cast<QMessageBox*>(modal))
                return false;
            properties = dialog;
            CpnTest::answerModal([&](QWidget* next) {
                auto* box = qobject_cast<QMessageBox*>(next);
                if (!box || box->icon() != QMessageBox::Critical)
                    return false;
                lossText = box->text();
                answerDialog("Cpn::ConnectionDialog", [&loginOffered](QDialog* login) {
                    loginOffered = true;
                    login->reject();
                });
                QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
                return true;
            }, 30000);
            QMetaObject::invokeMethod(this, [this] { m_framework.killRouter(); }, Qt::QueuedConnection);
            return true;
        }, 30000);
        action("action_Topology_properties")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(lossText, QStringLiteral("Connection to server lost."), 15000);
        QTRY_VERIFY(!m_window->session());
        QVERIFY(!properties || !properties->isVisible());
        QCOMPARE(openPages(), 0);
        QCOMPARE(workspace()->currentWidget(), workspace()->widget(0));
        QVERIFY(!workspace()->currentTopologyArea());
        QVERIFY(loadedNames().isEmpty());
        QVERIFY(!content->view()->model() || content->view()->model()->rowCount() == 0);
        for (const char* name : {"action_Close_topology", "action_Close_all_topologies", "action_Save_topology",
                                 "action_Save_topology_as", "action_Topology_properties"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QCOMPARE(m_window->capronaStatusBar()->connectionStatus()->text(), QStringLiteral("Connection lost"));
        QTRY_VERIFY_WITH_TIMEOUT(loginOffered, 15000);

        // A fresh platform; the new session's page closes for good.
        m_control.close();
        m_framework.stop();
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(m_control.open(m_framework), 10000);
        QVERIFY(logIn({QString::fromLatin1(kWebLab)}));
        QTRY_VERIFY_WITH_TIMEOUT(areaNamed(kWebLab), 15000);
        QCOMPARE(openPages(), 1);
        // Closing the last page offers the catalog: cancelled.
        CpnTest::chooseInCatalog({});
        action("action_Close_topology")->trigger();
        QTRY_COMPARE(openPages(), 0);
        QCOMPARE(workspace()->currentWidget(), workspace()->widget(0));
    }

    void cleanupTestCase()
    {
        delete m_window;
        m_control.close();
        m_framework.stop();
    }

private:
    CapronaSession* session() const { return CapronaSession::instance(); }
};

QTEST_MAIN(TestWorkspaceE2e)
#include "tst_workspacee2e.moc"
