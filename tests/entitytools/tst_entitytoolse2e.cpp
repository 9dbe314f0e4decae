// The entity tools against the local platform master, through the router,
// in the main window: ISO images uploaded, listed and deleted; memory dumps
// of a started domain taken, downloaded into a chosen folder (also when the
// platform names the file "../x") and deleted; the snapshot tree of a
// stopped domain (two snapshots, a revert, a deletion refused while a
// snapshot has a child, then allowed); a snapshot taken from the editor
// reports its outcome.
#include <CapronaSession.h>
#include <CpnMainWindow.h>
#include <IsoManagerDialog.h>
#include <LoginService.h>
#include <MemoryDumpDialog.h>
#include <SnapshotManager.h>
#include <TopologyContainer.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>

#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <DialogLogin.h>
#include <ModalAnswer.h>

#include <libvsrclient/IsoManager.h>
#include <libvsrclient/MemoryDump.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using namespace Cpn;

using CpnTest::answerDialog;

namespace
{

// Used twice: logIn() passes it to the login answer, and webLab() compares it with each open tab's
// topology name. If the two differed, webLab() would keep returning null and initTestCase() would
// time out.
const char* const kWebLab = "Web lab";

// The next file dialog chooses path.
void chooseFile(const QString& path)
{
    // The answer is armed before the click that opens the dialog and runs after this function has
    // returned, so the path is captured by value.
    answerDialog("QFileDialog", [path](QDialog* dialog) {
        // fileNameEdit is the object name inside Qt's own file dialog; a native dialog has no such
        // child and the lookup would give null. done() closes with Accepted without going through
        // accept(), and the same helper serves for files and for folders.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        dialog->done(QDialog::Accepted);
    });
}

// Returns null when no entry has exactly this text: value(0) of an empty list is a
// default-constructed pointer. The tests look the item up again for each check instead of keeping
// a pointer that a change of the list could leave dangling.
QListWidgetItem* isoItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    return items.value(0);
}

} // namespace

// Qt Test runs the slots in the order they are declared, between initTestCase() and
// cleanupTestCase(), all on one window, one platform and one login. State therefore carries over:
// the snapshot "base" left by snapshotTree() is still there when editorSnapshotIsReported()
// starts.
class TestEntityToolsE2e : public QObject
{
    Q_OBJECT

private:
    // Declared first, so destroyed last: the folder with the settings, the ISO file and the dumps
    // outlives the framework and the control.
    QTemporaryDir m_dir;
    LoopbackFramework m_framework;
    MasterControl m_control;
    // Created in initTestCase() and deleted in cleanupTestCase(). It stays null if the set-up
    // fails earlier, and deleting null does nothing.
    CpnMainWindow* m_window = nullptr;
    // Guarded pointers, because the test does not delete these entities itself: they turn null if
    // the object is destroyed. The names give the role each domain is brought into later by
    // defineAndWait(), not its status when picked.
    QPointer<VsrClient::DomainEntity> m_running;
    QPointer<VsrClient::DomainEntity> m_stopped;

    // Counts the recorded calls by operation name alone, whichever object they went to. The total
    // grows over the whole run, so a test that cannot assume zero takes a baseline first and
    // compares the difference.
    int calls(const std::string& operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : m_control->calls())
            count += call.operation == operation ? 1 : 0;
        return count;
    }

    // Returns null while the tab, its area or its topology entry is not there yet, which lets
    // initTestCase() poll it until the topology has opened. The search begins at tab 1, and the
    // cast passes over tabs that are not a TopologyContainer.
    TopologyViewArea* webLab() const
    {
        TopologyWidget* workspace = m_window->topologyWidget();
        for (int index = 1; index < workspace->count(); ++index) {
            auto* container = qobject_cast<TopologyContainer*>(workspace->widget(index));
            TopologyViewArea* area = container ? container->topologyViewArea() : nullptr;
            if (area && area->topologyEntry() && area->topologyEntry()->name() == QLatin1String(kWebLab))
                return area;
        }
        return nullptr;
    }

    // The answer to the login dialog must be armed before the action is triggered. The session is
    // tested as soon as trigger() returns, without a wait, so the login has to be complete by
    // then.
    bool logIn()
    {
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        CpnTest::answerLogin(server, user, password, {QLatin1String(kWebLab)});
        m_window->findChild<QAction*>(QStringLiteral("actionConnect"))->trigger();
        return m_window->session() != nullptr;
    }

    // Brings a domain to STOPPED by defining it, then starts it if STARTED is asked for; any other
    // requested status ends at STOPPED. The domain needs at least one supported node, since
    // first() must not be called on an empty list. initTestCase() picks only domains that have
    // one.
    static bool defineAndWait(VsrClient::DomainEntity* domain, Vsr::Status status)
    {
        QPointer<VsrClient::DomainEntity> guarded(domain);
        domain->define(domain->supportedNodes().first());
        if (!QTest::qWaitFor([guarded] { return !guarded || guarded->status() == Vsr::STOPPED; }, 20000))
            return false;
        if (status == Vsr::STARTED) {
            // The platform's list of allowed statuses follows the status.
            if (!QTest::qWaitFor([guarded] { return !guarded || guarded->allowedStatuses().contains(Vsr::STARTED); },
                                 20000))
                return false;
            domain->start();
            if (!QTest::qWaitFor([guarded] { return !guarded || guarded->status() == Vsr::STARTED; }, 30000))
                return false;
        }
        // The waits also end when the entity has gone, so getting here does not prove the status
        // was reached. A null guard converts to false and reports that case as a failure.
        return guarded;
    }

private slots:
    // The order matters: settings are redirected before the window exists, and control is enabled
    // before the framework starts and opened after it. If a check fails here, Qt Test skips the
    // test functions but still runs cleanupTestCase().
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CpnTest::useTemporarySettings(m_dir);
        m_framework.setControlEnabled(true);
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(m_control.open(m_framework), 10000);
        m_window = CpnTest::startMainWindow();
        // The counterpart of the first check in isoUploadListedAndDeleted(): the action is
        // disabled without a session and enabled after login.
        QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("action_Iso_Manager"))->isEnabled());
        QVERIFY(logIn());
        QTRY_VERIFY_WITH_TIMEOUT(webLab(), 15000);
        // The tab can be open before its content has arrived, so the entities are awaited
        // separately before any is picked.
        QTRY_COMPARE_WITH_TIMEOUT(webLab()->topology()->entities(false).size(), 3, 15000);
        for (VsrClient::GenericEntity* entity : webLab()->topology()->entities(false)) {
            auto* domain = qobject_cast<VsrClient::DomainEntity*>(entity);
            // The conditional yields the member to assign to. The first suitable domain goes to
            // m_running and each later one to m_stopped, so with A, B and C the result would be A
            // and C. Entities that are no domains, or have no supported node, are passed over.
            if (domain && !domain->supportedNodes().isEmpty())
                (m_running ? m_stopped : m_running) = domain;
        }
        QVERIFY(m_running && m_stopped);
    }

    // Upload, listed under "isos:/<name>.iso"; a second upload of the same
    // name asks before replacing, and is refused while the first runs;
    // deletion asks, then the entry goes.
    void isoUploadListedAndDeleted()
    {
        QVERIFY(m_window->findChild<QAction*>(QStringLiteral("action_Iso_Manager"))->isEnabled());
        const QString local = m_dir.filePath(QStringLiteral("disk one.iso"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 300 * 1024 gives 307200 bytes of filler; the test looks at the listing and the calls,
        // not at the image's content.
        file.write(QByteArray(300 * 1024, 'i'));
        file.close();
        const QString path = QStringLiteral("isos:/disk one.iso");

        IsoManagerDialog dialog(m_window);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("isoListWidget"));
        auto* add = dialog.findChild<QPushButton*>(QStringLiteral("addButton"));
        auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("deleteButton"));
        QVERIFY(add->isEnabled());
        QVERIFY(!remove->isEnabled());
        QVERIFY(!isoItem(list, path));

        chooseFile(local);
        add->click();
        // Being listed is not taken as finished: the entry must also be selectable. The null check
        // comes first because the item may not exist yet while this is polled.
        QTRY_VERIFY_WITH_TIMEOUT(isoItem(list, path) && (isoItem(list, path)->flags() & Qt::ItemIsSelectable), 30000);
        QVERIFY(CapronaSession::instance()->isoManager()->isoFiles().contains(path));

        // The same name again: the question's No sends nothing.
        const int requests = calls("requestIsoUploadProxy");
        // Stays empty until the box is answered, which is what the wait below tests. The lambda
        // writes to it by reference.
        QString question;
        chooseFile(local);
        answerDialog("QMessageBox", [&question](QDialog* box) {
            question = static_cast<QMessageBox*>(box)->text();
            box->done(QMessageBox::No);
        });
        add->click();
        QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), 10000);
        QVERIFY2(question.contains(path), qPrintable(question));
        QCOMPARE(calls("requestIsoUploadProxy"), requests);
        QVERIFY(isoItem(list, path));

        // Replaced: while that upload runs (its set-up held back by the
        // platform), the same name again is refused, not asked about, and
        // no second upload goes to the path.
        m_control->scriptDelay("", "requestIsoUploadProxy", 3000);
        chooseFile(local);
        CpnTest::answerMessageBox(QMessageBox::Yes);
        add->click();
        // Checked right after click() returns, so the upload must already be registered by then.
        // The 3000 ms delay keeps it running long enough for the second attempt below to meet it.
        QVERIFY(CapronaSession::instance()->isoManager()->isUploading(path));
        QString refusal;
        chooseFile(local);
        answerDialog("QMessageBox", [&refusal](QDialog* box) {
            refusal = static_cast<QMessageBox*>(box)->text();
            box->done(QMessageBox::Ok);
        });
        add->click();
        QTRY_VERIFY_WITH_TIMEOUT(!refusal.isEmpty(), 10000);
        // The exact text tells the refusal from the replace question, which would also be a
        // message box naming the path.
        QCOMPARE(refusal, QStringLiteral("The ISO image %1 is still being uploaded.").arg(path));
        QTRY_VERIFY_WITH_TIMEOUT(!CapronaSession::instance()->isoManager()->isUploading(path), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(isoItem(list, path) && (isoItem(list, path)->flags() & Qt::ItemIsSelectable), 30000);
        // With a baseline of 1, the No leaves 1, the Yes makes 2 and the refused attempt leaves 2:
        // three clicks, one new request.
        QCOMPARE(calls("requestIsoUploadProxy"), requests + 1);

        // Deletion: No keeps it, Yes removes it.
        isoItem(list, path)->setSelected(true);
        QVERIFY(remove->isEnabled());
        CpnTest::answerMessageBox(QMessageBox::No);
        remove->click();
        // An absolute zero works here because no earlier step of this class deletes an ISO image.
        QCOMPARE(calls("removeIso"), 0);
        CpnTest::answerMessageBox(QMessageBox::Yes);
        remove->click();
        QTRY_VERIFY_WITH_TIMEOUT(!isoItem(list, path), 15000);
        // The widget and the session's manager keep separate lists, so the manager's is awaited on
        // its own.
        QTRY_VERIFY(!CapronaSession::instance()->isoManager()->isoFiles().contains(path));
        QCOMPARE(calls("removeIso"), 1);
    }

    // A dump of a started domain, downloaded into the chosen folder; a dump
    // file name "../x" from the platform stays inside the folder.
    void memoryDumpTakenDownloadedDeleted()
    {
        QVERIFY(defineAndWait(m_running, Vsr::STARTED));
        TopologyWidget* workspace = m_window->topologyWidget();
        // The workspace's actions follow the selection, so the domain must be selected before the
        // action's state is checked.
        workspace->setSelection({m_running->id()});
        QTRY_VERIFY(workspace->findChild<QAction*>(QStringLiteral("action_display_memory_dump"))->isEnabled());

        MemoryDumpDialog dialog(m_running, m_window);
        dialog.show();
        auto* view = dialog.findChild<QTableView*>(QStringLiteral("memoryDumpTableView"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("memoryDumpNameLineEdit"));
        auto* create = dialog.findChild<QPushButton*>(QStringLiteral("createPushButton"));
        auto* download = dialog.findChild<QPushButton*>(QStringLiteral("downloadPushButton"));
        auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("deletePushButton"));
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("newDumpWidget"))->isEnabled());
        // Creation needs a name: the button is disabled while the field is empty and enabled once
        // text is set.
        QVERIFY(!create->isEnabled());
        name->setText(QStringLiteral("before upgrade"));
        QVERIFY(create->isEnabled());
        create->click();
        QAbstractItemModel* model = view->model();
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, 15000);
        // The row can appear before the dump is ready to be read, so this flag is awaited before
        // the cells and the id are used.
        QTRY_VERIFY_WITH_TIMEOUT(model->index(0, 0).data(Qt::UserRole + 4).toBool(), 15000);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("before upgrade"));
        QVERIFY(!model->index(0, 2).data().toString().isEmpty());
        const int dumpId = model->index(0, 0).data(Qt::UserRole + 3).toInt();
        VsrClient::MemoryDump* dump = m_running->memoryDump(dumpId);
        QVERIFY(dump);

        // Download into a chosen folder.
        const QString folder = m_dir.filePath(QStringLiteral("dumps"));
        QVERIFY(QDir().mkpath(folder));
        view->selectRow(0);
        QVERIFY(download->isEnabled());
        QString title;
        chooseFile(folder);
        answerDialog("QMessageBox", [&title](QDialog* box) {
            title = box->windowTitle();
            box->accept();
        });
        download->click();
        // The download goes on after click() returns; the title of the closing box is the sign
        // that it has ended, and how.
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("Success"), 30000);
        const QString fileName = dump->info().fileName;
        // QFileInfo::size() is 0 for a file that does not exist, so this covers both a missing and
        // an empty file.
        QVERIFY(QFileInfo(QDir(folder).filePath(fileName)).size() > 0);
        QVERIFY(view->isEnabled() && download->isEnabled());

        // The platform now calls the file "../x": it lands in the folder as x.
        const std::string domainIdentity = m_running->domainProxy()->iceObjectProxy()->ice_getIdentity().name;
        // A copy of the real info with one field changed, so the rest of the scripted answer still
        // describes the dump on the platform.
        Vsr::MemoryDumpInfo info = dump->info();
        info.fileName = QStringLiteral("../x");
        // Must be in place before the signal is fired. The signal carries just the dump's id, and
        // the new name reaches the client through the answer to getDumpInfo.
        m_control->scriptResult("", "getDumpInfo", m_control.marshalled(info));
        m_control->fireSignal(domainIdentity, "memoryDumpChanged(::Ice::Long)",
                              {MasterControl::argument(qlonglong(dumpId))});
        QTRY_COMPARE_WITH_TIMEOUT(dump->info().fileName, QStringLiteral("../x"), 15000);
        // The folder lies directly under m_dir, so "../x" taken literally from it would be
        // m_dir/x, the very path checked for absence below.
        const QString inner = m_dir.filePath(QStringLiteral("inner"));
        QVERIFY(QDir().mkpath(inner));
        // Without this the "Success" of the first download would satisfy the next wait at once.
        title.clear();
        view->selectRow(0);
        chooseFile(inner);
        answerDialog("QMessageBox", [&title](QDialog* box) {
            title = box->windowTitle();
            box->accept();
        });
        download->click();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("Success"), 30000);
        QVERIFY(QFileInfo(QDir(inner).filePath(QStringLiteral("x"))).size() > 0);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x"))));

        // Deletion asks first; the row goes when the platform says so.
        view->selectRow(0);
        CpnTest::answerMessageBox(QMessageBox::Yes);
        remove->click();
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 0, 15000);
        // Looked up by id, because the dump pointer taken earlier may no longer be valid once the
        // dump is deleted.
        QVERIFY(!m_running->memoryDump(dumpId));
    }

    // Two snapshots in a row make a chain; revert to the first; the first
    // cannot go while the second hangs under it; the second can.
    void snapshotTree()
    {
        QVERIFY(defineAndWait(m_stopped, Vsr::STOPPED));
        TopologyWidget* workspace = m_window->topologyWidget();
        workspace->setSelection({m_stopped->id()});
        QTRY_VERIFY(workspace->findChild<QAction*>(QStringLiteral("actionSnapshot_manager"))->isEnabled());
        QVERIFY(workspace->findChild<QAction*>(QStringLiteral("action_Create_snapshot"))->isEnabled());

        SnapshotManager manager(m_stopped, m_window);
        manager.show();
        auto* view = manager.findChild<QTreeView*>(QStringLiteral("treeView"));
        QAbstractItemModel* model = view->model();
        const auto action = [&manager](const char* name) {
            return manager.findChild<QAction*>(QString::fromLatin1(name));
        };
        // Arms the answer first, then opens the dialog through the manager's action. Pressing the
        // real Save button, not calling done(), lets the dialog's own handling of the name run.
        const auto create = [&](const QString& name) {
            answerDialog("Cpn::SnapshotCreationDialog", [name](QDialog* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("saveLineEdit"))->setText(name);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
            });
            action("actionCreate_snapshot")->trigger();
        };
        // Searches the first column at every depth and gives an invalid index when nothing
        // matches. The tests call it anew each time, since a plain QModelIndex must not be kept
        // across changes of the model.
        const auto find = [model](const QString& name) {
            return model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        };

        create(QStringLiteral("base"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("base")).isValid(), 15000);
        // Created only after "base" is in the tree, so that the new snapshot has it as its parent.
        create(QStringLiteral("patched"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("patched")).isValid(), 15000);
        QCOMPARE(find(QStringLiteral("patched")).parent(), find(QStringLiteral("base")));
        // Bold marks the current snapshot: "patched" now, "base" after the revert.
        QVERIFY(find(QStringLiteral("patched")).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(QDateTime::fromString(find(QStringLiteral("base")).sibling(0, 1).data().toString(),
                                      QStringLiteral("dd/MM/yyyy-hh:mm:ss"))
                    .isValid());

        // Revert to base: base becomes current.
        QTRY_COMPARE_WITH_TIMEOUT(m_stopped->currentSnapshotName(), QStringLiteral("patched"), 15000);
        // The manager's actions work on the view's current index, so it is set before each
        // trigger.
        view->setCurrentIndex(find(QStringLiteral("base")));
        QVERIFY(action("actionRevert_to_snapshot")->isEnabled());
        action("actionRevert_to_snapshot")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("base")).data(Qt::FontRole).value<QFont>().bold(), 15000);
        // The tree and the entity's own snapshot name are updated separately, so each gets its own
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_stopped->currentSnapshotName(), QStringLiteral("base"), 15000);
        QVERIFY(view->isEnabled());

        // base has a child: refused without asking the platform.
        const int deletes = calls("deleteSnapshot");
        view->setCurrentIndex(find(QStringLiteral("base")));
        action("actionDelete_snapshot")->trigger();
        // Read without waiting: the refusal is decided locally while trigger() runs, and the
        // unchanged call count below confirms that nothing was sent.
        QCOMPARE(manager.findChild<QLabel*>(QStringLiteral("warningLabel"))->text(),
                 QStringLiteral("Operation forbidden: Can not delete a snapshot with children."));
        QCOMPARE(calls("deleteSnapshot"), deletes);

        // The leaf goes, on the platform and in the tree.
        view->setCurrentIndex(find(QStringLiteral("patched")));
        action("actionDelete_snapshot")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("patched")).isValid(), 15000);
        QTRY_VERIFY(view->isEnabled());
        // Two deletions were attempted since the baseline, but just the one of the leaf reached
        // the platform.
        QCOMPARE(calls("deleteSnapshot"), deletes + 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_stopped->snapshotNames(), QStringList{QStringLiteral("base")}, 15000);
    }

    // A snapshot made from the editor's action says how it went: created,
    // or refused by the platform.
    void editorSnapshotIsReported()
    {
        QVERIFY(m_stopped);
        // After snapshotTree() the domain is already stopped and is not defined again; when this
        // function is run alone, it is defined here.
        if (m_stopped->status() != Vsr::STOPPED)
            QVERIFY(defineAndWait(m_stopped, Vsr::STOPPED));
        TopologyWidget* workspace = m_window->topologyWidget();
        workspace->setSelection({m_stopped->id()});
        QAction* create = workspace->findChild<QAction*>(QStringLiteral("action_Create_snapshot"));
        QTRY_VERIFY(create->isEnabled());
        // Arms two answers before the trigger, one for the name dialog and one for the box that
        // reports the outcome. Returns the box as "title|text", so one comparison covers both, or
        // "no box" if none came within 15 seconds.
        const auto takeSnapshot = [create](const QString& name) {
            answerDialog("Cpn::SnapshotCreationDialog", [name](QDialog* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("saveLineEdit"))->setText(name);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
            });
            QString title;
            QString text;
            CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
            create->trigger();
            if (!QTest::qWaitFor([&title] { return !title.isEmpty(); }, 15000))
                return QStringLiteral("no box");
            return title + QLatin1Char('|') + text;
        };
        QCOMPARE(takeSnapshot(QStringLiteral("from-editor")),
                 QStringLiteral("Success|Snapshot from-editor successfully created"));
        // The tree follows the platform's push, which may come after the answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_stopped->snapshotNames().contains(QStringLiteral("from-editor")), 15000);
        // Scripted after the first snapshot has gone through, so that one is really created while
        // the next gets false as the platform's answer.
        m_control->scriptResult("", "createSnapshot", m_control.marshalled(false));
        QCOMPARE(takeSnapshot(QStringLiteral("refused")), QStringLiteral("Error|Unable to create snapshot refused"));
    }

    // Taken down in reverse order of set-up: the window with its session goes while the platform
    // still runs, then the control connection, then the framework.
    void cleanupTestCase()
    {
        delete m_window;
        m_control.close();
        m_framework.stop();
    }
};

// With Qt Widgets in use this creates a QApplication, which the window and dialogs need, before
// running the slots.
QTEST_MAIN(TestEntityToolsE2e)
#include "tst_entitytoolse2e.moc"
