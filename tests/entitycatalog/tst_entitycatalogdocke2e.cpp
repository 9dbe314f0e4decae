// The entity catalog dock in the main window, against the local platform
// master through the router: the seeded tree, a new folder that takes an
// entry and is then refused deletion, a clone named once with " cloned", a
// move that names the storage by its key, and the graphic selector's sizes
// with a graphic uploaded to the platform.
#include <CapronaSession.h>
#include <CpnMainWindow.h>
#include <EntityCatalogWidget.h>
#include <EntityCloneDialog.h>
#include <EntityMoveDialog.h>
#include <EntryPropertiesDialog.h>
#include <GraphicSelectorDialog.h>
#include <LoginService.h>

#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <DialogLogin.h>
#include <ModalAnswer.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/ResourceManager.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Cpn;

using CpnTest::answerDialog;

namespace
{

// Presses a standard button as a user would. The dialog must have a child named "buttonBox" that
// contains it. The click is handled before this returns, so the dialog may already be finished
// afterwards.
void clickButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which)->click();
}

} // namespace

// Drives the dock through its actions and checks both the tree and the calls that reached the
// platform. The tests share one window, one platform and its data, and run in the order of
// declaration: login happens in the second, and later ones find the folder, clone and graphic that
// earlier ones left. A typical test selects a row, prepares the answer to the coming dialog, notes
// a call count and triggers the action. The answer must be prepared first, because trigger()
// returns only after the modal dialog has closed.
class TestEntityCatalogDockE2e : public QObject
{
    Q_OBJECT

private:
    // Holds the settings and the image file to upload. Declared first, it is destroyed last, after
    // the members that follow.
    QTemporaryDir m_dir;
    LoopbackFramework m_framework;
    MasterControl m_control;
    // Owned by the test and deleted in cleanupTestCase(), before the platform stops.
    CpnMainWindow* m_window = nullptr;

    // Null when the dock is missing or holds another kind of widget. initTestCase() checks this
    // once; the helpers below rely on it, since Qt Test skips the remaining tests when
    // initTestCase() fails.
    EntityCatalogWidget* dock() const
    {
        auto* holder = m_window->findChild<QDockWidget*>(QStringLiteral("entityCatalogDockWidget"));
        return holder ? qobject_cast<EntityCatalogWidget*>(holder->widget()) : nullptr;
    }
    QTreeView* tree() const { return dock()->findChild<QTreeView*>(QStringLiteral("catalogTreeView")); }
    QAction* action(const char* name) const { return dock()->findChild<QAction*>(QString::fromLatin1(name)); }
    // Asked from the session at each call and not kept, because the catalog is replaced when the
    // session ends and a new one begins.
    VsrClient::EntityEntryCatalog* catalog() const { return CapronaSession::instance()->entityEntryCatalog(); }

    // Every row of the view below parent, depth first.
    QModelIndexList rows(const QModelIndex& parent = QModelIndex()) const
    {
        QModelIndexList all;
        // This is the model the view shows, so rows removed by the filter are absent, while rows
        // in collapsed folders are still found.
        QAbstractItemModel* model = tree()->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // A row comes before its descendants. The indexes are plain ones, so they have to be
            // fetched again after the tree changes.
            all << index << rows(index);
        }
        return all;
    }
    QModelIndexList rowsNamed(const QString& name) const
    {
        QModelIndexList found;
        for (const QModelIndex& index : rows()) {
            if (index.data().toString() == name)
                found << index;
        }
        return found;
    }
    QModelIndex rowNamed(const QString& name) const
    {
        const QModelIndexList found = rowsNamed(name);
        // An invalid index means no such row or several of that name, so isValid() on the result
        // states that the name occurs exactly once.
        return found.size() == 1 ? found.first() : QModelIndex();
    }
    void selectOnly(const QModelIndex& index) const
    {
        // Replaces the selection and also moves the current index, where a plain select() would
        // leave the current index alone.
        tree()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
    }
    // Counts the recorded calls of one operation so far. Since earlier tests leave their calls in
    // the record, a test takes the count before it acts and compares with that number plus one.
    int calls(const std::string& operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : m_control->calls())
            count += call.operation == operation ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Settings are redirected before the window is created, so that it starts on the temporary
        // ones.
        CpnTest::useTemporarySettings(m_dir);
        m_framework.setControlEnabled(true);
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        // The macro evaluates the expression again and again, so open() is retried until the
        // control connection succeeds or ten seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(m_control.open(m_framework), 10000);
        m_window = CpnTest::startMainWindow();
        QVERIFY(dock());
        QCOMPARE(m_window->findChild<QDockWidget*>(QStringLiteral("entityCatalogDockWidget"))->windowTitle(),
                 QStringLiteral("Entity Catalog"));
    }

    void withoutSessionEveryActionIsDisabled()
    {
        // Has to run before the login in the next test. The name prefix selects the dock's own
        // actions; other QAction objects found below it are skipped.
        for (QAction* action : dock()->findChildren<QAction*>()) {
            if (action->objectName().startsWith(QLatin1String("action_")))
                QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        }
    }

    void theDockListsTheSeed()
    {
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        // Prepared before the trigger, because connecting brings up the login dialog and waits for
        // it.
        CpnTest::answerLogin(server, user, password);
        m_window->findChild<QAction*>(QStringLiteral("actionConnect"))->trigger();
        QVERIFY(m_window->session());
        // The session exists as soon as the trigger returns, but the tree is filled later, hence
        // the wait. Once this row is there, the other seeded names are expected without further
        // waiting.
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(QStringLiteral("debian-web")).isValid(), 20000);
        for (const char* name : {"Servers", "Web", "Network", "alpine-client", "core-switch", "lab-gate"})
            QVERIFY2(rowNamed(QString::fromLatin1(name)).isValid(), name);
        // The root and the rows right below it are open.
        const QModelIndex root = tree()->model()->index(0, 0);
        QVERIFY(tree()->isExpanded(root));
        QVERIFY(tree()->isExpanded(rowNamed(QStringLiteral("Servers"))));
        QVERIFY(action("action_Expand_All")->isEnabled());
        QVERIFY(action("action_Rights")->isEnabled());

        // The filter keeps the matching rows and their folders.
        dock()->findChild<QLineEdit*>(QStringLiteral("catalogFilterEdit"))->setText(QStringLiteral("DEBIAN-W"));
        QTRY_VERIFY(rowNamed(QStringLiteral("debian-web")).isValid());
        QVERIFY(!rowNamed(QStringLiteral("core-switch")).isValid());
        QVERIFY(rowNamed(QStringLiteral("Web")).isValid());
        // The following tests look up rows the filter would hide, so it is emptied again.
        dock()->findChild<QLineEdit*>(QStringLiteral("catalogFilterEdit"))->clear();
        QTRY_VERIFY(rowNamed(QStringLiteral("core-switch")).isValid());
    }

    // Which actions a selection enables: the root, a folder, an entry, and
    // two rows.
    void theSelectionDecidesTheActions()
    {
        // One selection and the actions it must enable and disable. An empty row name stands for
        // the root; actions in neither list are not checked.
        struct Case
        {
            QStringList rows;
            QStringList enabled;
            QStringList disabled;
        };
        const QList<Case> cases = {
            {{QStringLiteral("")}, {"action_Add_category"}, {"action_Rename", "action_Delete", "action_Clone_Entity",
                                                             "action_Properties", "action_Export"}},
            {{QStringLiteral("Network")},
             {"action_Add_category", "action_Rename", "action_Delete", "action_Properties"},
             {"action_Clone_Entity", "action_Move_Entity", "action_Export", "action_Remove_from_category"}},
            {{QStringLiteral("core-switch")},
             {"action_Rename", "action_Delete", "action_Clone_Entity", "action_Move_Entity", "action_Export",
              "action_Properties", "action_Remove_from_category", "action_Set_custom_graphic"},
             {"action_Add_category", "action_Rebase", "action_Discard_save_state"}},
            {{QStringLiteral("core-switch"), QStringLiteral("alpine-client")},
             {"action_Delete", "action_Clone_Entity", "action_Move_Entity", "action_Remove_from_category"},
             {"action_Add_category", "action_Rename", "action_Properties", "action_Export",
              "action_Set_custom_graphic"}},
        };
        for (const Case& c : cases) {
            tree()->selectionModel()->clearSelection();
            for (const QString& name : c.rows) {
                const QModelIndex index = name.isEmpty() ? tree()->model()->index(0, 0) : rowNamed(name);
                QVERIFY2(index.isValid(), qPrintable(name));
                // Adds to the selection instead of replacing it, which lets the last case build up
                // two rows. The selection was cleared at the start of the case.
                tree()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            const QString what = c.rows.join(QLatin1Char(','));
            for (const QString& name : c.enabled)
                QVERIFY2(action(qPrintable(name))->isEnabled(), qPrintable(what + ": " + name));
            for (const QString& name : c.disabled)
                QVERIFY2(!action(qPrintable(name))->isEnabled(), qPrintable(what + ": " + name));
        }
        tree()->selectionModel()->clearSelection();
    }

    // A new folder in the root takes an entry dropped on it; while it holds
    // the entry, the platform refuses to delete it and it stays.
    void aFolderHoldingAnEntryIsNotDeleted()
    {
        // The new folder is created below the selected row, here the root; the parent is checked
        // further down.
        selectOnly(tree()->model()->index(0, 0));
        const int added = calls("addFolder");
        answerDialog("Cpn::EntryPropertiesDialog", [](QDialog* dialog) {
            auto* properties = static_cast<EntryPropertiesDialog*>(dialog);
            // The page arrives some time after the dialog opens. If it does not come within 15
            // seconds the dialog is rejected, so that the trigger below returns and the test fails
            // on its count instead of hanging.
            if (!QTest::qWaitFor([properties] { return properties->currentPage(); }, 15000)) {
                dialog->reject();
                return;
            }
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                // Returns after the first match, so that just one button is pressed even if both
                // exist.
                if (button->text() == QLatin1String("Apply") || button->text() == QLatin1String("OK")) {
                    button->click();
                    return;
                }
            }
        });
        action("action_Add_category")->trigger();
        // Two waits for two events: first the request reaches the platform, then the new row
        // appears in the tree.
        QTRY_COMPARE_WITH_TIMEOUT(calls("addFolder"), added + 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(QStringLiteral("New folder")).isValid(), 15000);
        QModelIndex folder = rowNamed(QStringLiteral("New folder"));
        QCOMPARE(folder.parent(), tree()->model()->index(0, 0));

        // Dropped on the folder, as a drag in the tree does.
        QAbstractItemModel* model = tree()->model();
        // mimeData() hands over a new object that the caller has to delete.
        std::unique_ptr<QMimeData> dragged(model->mimeData({rowNamed(QStringLiteral("alpine-client"))}));
        QVERIFY(dragged);
        // Row and column -1 with the folder as parent mean a drop on the folder itself, not
        // between its children.
        QVERIFY(model->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, folder));
        // The drop being accepted does not yet move the row; the wait lasts until the entry is
        // shown under its new parent.
        QTRY_COMPARE_WITH_TIMEOUT(rowNamed(QStringLiteral("alpine-client")).parent().data().toString(),
                                  QStringLiteral("New folder"), 15000);

        // Looked up again, because the move changed the model and the earlier index may no longer
        // point at the folder.
        folder = rowNamed(QStringLiteral("New folder"));
        selectOnly(folder);
        QVERIFY(action("action_Delete")->isEnabled());
        QString title, text;
        // Title and text are filled in while the trigger runs, so they can be compared right after
        // it.
        CpnTest::answerMessageBox(QMessageBox::Yes, &title, &text);
        const int deletions = calls("deleteFolder");
        action("action_Delete")->trigger();
        QCOMPARE(title, QStringLiteral("Confirmation required"));
        // One folder: the one-item question, without the warning about disks.
        QCOMPARE(text, QStringLiteral("Do you really want to delete selected item ?"));
        QTRY_COMPARE_WITH_TIMEOUT(calls("deleteFolder"), deletions + 1, 15000);
        // The request is sent and then refused. The failure box is found after the trigger has
        // returned, so it does not block; it is closed to keep it from staying open over the
        // following tests.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QMessageBox*>(QStringLiteral("requestFailureBox")), 15000);
        m_window->findChild<QMessageBox*>(QStringLiteral("requestFailureBox"))->close();
        QVERIFY(rowNamed(QStringLiteral("New folder")).isValid());
        QCOMPARE(rowNamed(QStringLiteral("alpine-client")).parent().data().toString(), QStringLiteral("New folder"));
    }

    // The clone of "debian-web" is proposed as "debian-web cloned", and a
    // clone of that clone keeps its name instead of growing the suffix.
    void aCloneIsNamedWithTheSuffixOnce()
    {
        selectOnly(rowNamed(QStringLiteral("debian-web")));
        QVERIFY(action("action_Clone_Entity")->isEnabled());
        QString proposed;
        answerDialog("Cpn::EntityCloneDialog", [&proposed](QDialog* dialog) {
            auto* table = dialog->findChild<QTableWidget*>();
            // The proposed name is in the second column of the first row. A missing table or cell
            // gives an empty string, which fails the comparison below instead of crashing inside
            // the dialog.
            proposed = table && table->item(0, 1) ? table->item(0, 1)->text() : QString();
            clickButton(dialog, QDialogButtonBox::Ok);
        });
        const int clones = calls("cloneEntityEntry");
        action("action_Clone_Entity")->trigger();
        QCOMPARE(proposed, QStringLiteral("debian-web cloned"));
        QTRY_COMPARE_WITH_TIMEOUT(calls("cloneEntityEntry"), clones + 1, 15000);
        // Waits for exactly one row of that name; the copy may take longer than the call that
        // starts it.
        QTRY_COMPARE_WITH_TIMEOUT(rowsNamed(QStringLiteral("debian-web cloned")).size(), 1, 30000);
        QVERIFY(rowsNamed(QStringLiteral("debian-web cloned cloned")).isEmpty());

        // The new row exists by now, but this flag has to read false before the clone is itself
        // used as a source.
        QTRY_VERIFY_WITH_TIMEOUT(!rowNamed(QStringLiteral("debian-web cloned")).data(Qt::UserRole + 15).toBool(),
                                 30000);
        selectOnly(rowNamed(QStringLiteral("debian-web cloned")));
        // Both dialogs must propose the same text, so without this the result of the first would
        // let the second check pass even if no dialog had opened.
        proposed.clear();
        answerDialog("Cpn::EntityCloneDialog", [&proposed](QDialog* dialog) {
            auto* table = dialog->findChild<QTableWidget*>();
            proposed = table && table->item(0, 1) ? table->item(0, 1)->text() : QString();
            // Rejected, so no second clone is made and the count stays at one more than before.
            dialog->reject();
        });
        action("action_Clone_Entity")->trigger();
        QCOMPARE(proposed, QStringLiteral("debian-web cloned"));
        QCOMPARE(calls("cloneEntityEntry"), clones + 1);
    }

    // The move dialog shows the storages by name; the platform gets the key.
    void aMoveNamesTheStorageByItsKey()
    {
        const QModelIndex row = rowNamed(QStringLiteral("core-switch"));
        // The number stored in this role of the row is what the catalog takes to find the entry.
        VsrClient::EntityEntry* entry = catalog()->entityEntry(row.data(Qt::UserRole + 10).toLongLong());
        QVERIFY(entry);
        // The move needs a different starting place, or the final check of the path would already
        // hold.
        QCOMPARE(entry->path(), QStringLiteral("local"));
        selectOnly(row);
        QStringList shown;
        QString key;
        answerDialog("Cpn::EntityMoveDialog", [&](QDialog* dialog) {
            auto* box = dialog->findChild<QComboBox*>(QStringLiteral("entityCatalogComboBox"));
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
            box->setCurrentText(QStringLiteral("Shared storage"));
            // Read while the dialog exists; it shows that the visible name "Shared storage" is
            // translated to the key "shared".
            key = static_cast<EntityMoveDialog*>(dialog)->destinationKey();
            clickButton(dialog, QDialogButtonBox::Ok);
        });
        const int moves = calls("moveEntityEntry");
        action("action_Move_Entity")->trigger();
        QCOMPARE(shown, (QStringList{QStringLiteral("Local storage"), QStringLiteral("Shared storage")}));
        QCOMPARE(key, QStringLiteral("shared"));
        QTRY_COMPARE_WITH_TIMEOUT(calls("moveEntityEntry"), moves + 1, 15000);
        // The same entry object has to report the new path: the move updates it in place.
        QTRY_COMPARE_WITH_TIMEOUT(entry->path(), QStringLiteral("shared"), 15000);
    }

    // A 200 by 100 graphic on the platform: the sizes follow its ratio
    // while "Keep ratio" is checked, and Apply sends them.
    void theGraphicSelectorKeepsTheRatio()
    {
        VsrClient::ResourceManager* resources = CapronaSession::instance()->resourceManager();
        // Twice as wide as high, so the sizes expected below can be worked out by halving or
        // doubling.
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        const QString file = m_dir.filePath(QStringLiteral("wide.png"));
        QVERIFY(image.save(file));
        QSignalSpy added(resources, &VsrClient::ResourceManager::resourceAdded);
        bool started = false;
        QCOMPARE(resources->uploadResource(file, [&started](bool ok) { started = ok; }), QStringLiteral("wide.png"));
        // The upload goes on after uploadResource() has returned the key, so the list of keys is
        // polled. The callback's result is looked at only afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(resources->resourceKeys().contains(QStringLiteral("wide.png")), 20000);
        QVERIFY(started);
        QCOMPARE(resources->resourceSize(QStringLiteral("wide.png")), QSize(200, 100));

        const QModelIndex row = rowNamed(QStringLiteral("lab-gate"));
        VsrClient::EntityEntry* entry = catalog()->entityEntry(row.data(Qt::UserRole + 10).toLongLong());
        QVERIFY(entry);
        // No graphic is set yet, which is why the dialog is expected to start with "Default" and
        // 128 by 128.
        QCOMPARE(entry->graphic(), QString());
        selectOnly(row);
        QVERIFY(action("action_Set_custom_graphic")->isEnabled());

        struct Step
        {
            const char* box;
            int value;
            int width;
            int height;
        };
        // One box is set and both are read. Width 301 gives 150.5, which comes out as 150; height
        // 99 gives width 198; width 3000 gives 1500; height 1 gives width 2.
        const QList<Step> steps = {{"widthSpinBox", 301, 301, 150}, {"heightSpinBox", 99, 198, 99},
                                   {"widthSpinBox", 3000, 3000, 1500}, {"heightSpinBox", 1, 2, 1}};
        QStringList labels;
        QList<QSize> sizes;
        bool browseEnabled = false;
        answerDialog("Cpn::GraphicSelectorDialog", [&](QDialog* dialog) {
            // The two current labels are read before anything is changed, the original size once
            // the graphic is chosen. They are collected here and compared after the dialog has
            // closed.
            labels << dialog->findChild<QLabel*>(QStringLiteral("currentGraphicLabel"))->text()
                   << dialog->findChild<QLabel*>(QStringLiteral("currentSizeLabel"))->text();
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            QAbstractItemModel* model = list->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->index(r, 0).data().toString() == QLatin1String("wide.png"))
                    list->setCurrentIndex(model->index(r, 0));
            }
            labels << dialog->findChild<QLabel*>(QStringLiteral("sizeLabel"))->text();
            dialog->findChild<QCheckBox*>(QStringLiteral("keepRatioCheckBox"))->setChecked(true);
            dialog->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
            auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("widthSpinBox"));
            auto* height = dialog->findChild<QSpinBox*>(QStringLiteral("heightSpinBox"));
            for (const Step& step : steps) {
                // setValue() signals the change at once, so the other box has already followed
                // when both are read on the next line.
                dialog->findChild<QSpinBox*>(QString::fromLatin1(step.box))->setValue(step.value);
                sizes << QSize(width->value(), height->value());
            }
            // The last step left 2 by 1. This brings back 301 by 150, the size that Apply sends
            // and the entry must have at the end.
            width->setValue(301);
            // The button may become enabled only after the dialog has opened, so the wait runs
            // inside it and the result is kept for later.
            browseEnabled = QTest::qWaitFor(
                [dialog] { return dialog->findChild<QPushButton*>(QStringLiteral("browsePushButton"))->isEnabled(); },
                10000);
            // Apply leaves the dialog open, which allows the updated label to be read before Close
            // ends it.
            clickButton(dialog, QDialogButtonBox::Apply);
            labels << dialog->findChild<QLabel*>(QStringLiteral("currentSizeLabel"))->text();
            clickButton(dialog, QDialogButtonBox::Close);
        });
        const int updates = calls("updateEntry");
        action("action_Set_custom_graphic")->trigger();
        QCOMPARE(labels, (QStringList{QStringLiteral("Current graphic: Default"),
                                      QStringLiteral("Current size: 128 by 128 px"),
                                      QStringLiteral("Original size: 200 by 100 px"),
                                      QStringLiteral("Current size: 301 by 150 px")}));
        // value() gives an invalid size for a missing element, so a dialog that never ran fails
        // the comparison instead of reading past the list.
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(sizes.value(i), QSize(steps.at(i).width, steps.at(i).height));
        // The administrator holds the right to add graphics.
        QVERIFY(browseEnabled);
        QTRY_COMPARE_WITH_TIMEOUT(calls("updateEntry"), updates + 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(entry->graphic(), QStringLiteral("wide.png"), 15000);
        QCOMPARE(entry->graphicWidth(), 301);
        QCOMPARE(entry->graphicHeight(), 150);
    }

    // The session ends while the graphic selector edits a copy of an entry:
    // the catalog goes with the session, the dialog closes and deletes its
    // copy, which was never the catalog's. The login prompt that follows
    // logs in again for what comes next.
    void aDisconnectionClosesTheGraphicSelector()
    {
        selectOnly(rowNamed(QStringLiteral("lab-gate")));
        // Turns null by itself when the old catalog is destroyed, which is what the wait below
        // looks for.
        QPointer<VsrClient::EntityEntryCatalog> oldCatalog = catalog();
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        // Neither Rejected (0) nor Accepted (1), so a dialog that never finished cannot pass the
        // check.
        int result = -1;
        answerDialog("Cpn::GraphicSelectorDialog", [&](QDialog* dialog) {
            connect(dialog, &QDialog::finished, this, [&result](int code) { result = code; });
            // The login answer has to be ready before the disconnection, since the prompt follows
            // from it while this function may still be running.
            CpnTest::answerLogin(server, m_framework.adminName(), m_framework.adminPassword());
            m_window->findChild<QAction*>(QStringLiteral("actionDisconnect"))->trigger();
        });
        action("action_Set_custom_graphic")->trigger();
        QCOMPARE(result, int(QDialog::Rejected));
        QTRY_VERIFY_WITH_TIMEOUT(!oldCatalog, 10000);
        // Waits for the new session and for its tree to be filled again; the next test selects a
        // row from it.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->session() && rowNamed(QStringLiteral("core-switch")).isValid(), 20000);
    }

    // Losing the session closes an open catalog dialog, which sends nothing.
    void aDisconnectionRejectsTheOpenDialog()
    {
        selectOnly(rowNamed(QStringLiteral("core-switch")));
        int result = -1;
        answerDialog("Cpn::EntityCloneDialog", [this, &result](QDialog* dialog) {
            connect(dialog, &QDialog::finished, this, [&result](int code) { result = code; });
            // Called on the dock directly while the clone dialog is open. The dialog has to be
            // rejected by this alone, as nothing here presses a button.
            dock()->beginDisconnect();
        });
        const int clones = calls("cloneEntityEntry");
        action("action_Clone_Entity")->trigger();
        QCOMPARE(result, int(QDialog::Rejected));
        // Losing the session must not count as acceptance: no clone request may have been sent.
        QCOMPARE(calls("cloneEntityEntry"), clones);
        // The dock is left with its actions disabled, so a test that needs them has to come before
        // this one.
        QVERIFY(!action("action_Clone_Entity")->isEnabled());
        QVERIFY(!action("action_Rights")->isEnabled());
    }

    void cleanupTestCase()
    {
        // Taken down in reverse order of the start: the window first, then the control connection,
        // then the platform they both use.
        delete m_window;
        m_control.close();
        m_framework.stop();
    }
};

QTEST_MAIN(TestEntityCatalogDockE2e)
#include "tst_entitycatalogdocke2e.moc"
