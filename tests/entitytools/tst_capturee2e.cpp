// The capture job window against the local platform master through the
// router: a job started from the options editor shows up running, is viewed
// live (the capture viewer gets "-k -i -" and the pcap stream on its
// input), stopped, downloaded (the viewer gets "-r <file>" inside the
// client's cache folder), asked again before an existing file is replaced,
// and deleted after a confirmation. The viewer is a stand-in script named
// by the settings; it records its arguments and its input.
#include <CapronaSession.h>
#include <CaptureJobDialog.h>
#include <CaptureJobModel.h>
#include <OptionsEditionWidget.h>

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <ModalAnswer.h>

#include <libvsrclient/Capture.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace Cpn;

namespace
{

// Milliseconds. It is an upper bound for the polling QTRY macros, which go on as soon as their
// condition holds, so a large value costs time only when a step fails.
const int Wait = 20000;

struct ViewerRun
{
    QStringList arguments;
    // Filled only for runs started with "-k", since the script copies its standard input in that
    // case alone. It may still be growing when it is read.
    QByteArray input;
    qint64 pid = 0;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one platform and one
// entity. The tests that start a job delete it again at their end, because the next one expects
// its own job to be row 0 of a table with a single row.
class TestCaptureE2e : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the client goes before the framework it talks to,
    // and the two temporary folders go last.
    QTemporaryDir m_settings;
    QTemporaryDir m_viewerDir;
    LoopbackFramework m_framework;
    LoggedInClient m_client;
    MasterControl m_control;
    QObject m_owner;
    QPointer<VsrClient::GenericEntity> m_entity;

    CapronaSession* session() const { return CapronaSession::instance(); }

    // Every run of the stand-in viewer so far, in no particular order.
    QList<ViewerRun> viewerRuns() const
    {
        // The files stay in the folder for the whole program, so runs from earlier tests are
        // returned as well. Callers poll this, because a viewer writes its files some time after
        // it was started.
        QList<ViewerRun> runs;
        const QDir dir(m_viewerDir.path());
        // The pattern skips the "tmp.*" files, which may be half written. The script renames one
        // to "args.*" only when its argument list is complete.
        for (const QString& name : dir.entryList({QStringLiteral("args.*")}, QDir::Files)) {
            QFile args(dir.filePath(name));
            // The suffix ties the two files of a run together: "args.4711" gives section "4711",
            // so the input is looked for in "input.4711" and the pid becomes 4711.
            QFile input(dir.filePath(QStringLiteral("input.") + name.section(QLatin1Char('.'), 1)));
            if (!args.open(QIODevice::ReadOnly))
                continue;
            ViewerRun run;
            run.pid = name.section(QLatin1Char('.'), 1).toLongLong();
            // The script ends each argument with a newline, so splitting leaves an empty last part
            // that has to be dropped. An empty argument would be dropped with it.
            run.arguments = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // A missing input file is no error: a "-r" run never writes one, and a "-k" run
            // creates it only after its "args" file has appeared.
            if (input.open(QIODevice::ReadOnly))
                run.input = input.readAll();
            runs.append(run);
        }
        return runs;
    }

    // Finds a run by its first argument, "-k" for live view or "-r" for a file. With several
    // matches any of them may be returned, so this suits only a test that knows there is a single
    // such run.
    ViewerRun runWith(const QString& first) const
    {
        for (const ViewerRun& run : viewerRuns()) {
            if (run.arguments.value(0) == first)
                return run;
        }
        return ViewerRun();
    }

    // Gives null for an unknown object name, and the callers use the result unchecked, so a
    // renamed action in the dialog shows up here as a crash and not as a failed comparison.
    static QAction* action(CaptureJobDialog& dialog, const char* name)
    {
        return dialog.findChild<QAction*>(QString::fromLatin1(name));
    }

    // "stop download delete reuse view" as enabled.
    static QString enabled(CaptureJobDialog& dialog)
    {
        QStringList on;
        const char* names[][2] = {{"actionStop", "stop"},
                                  {"actionDownload", "download"},
                                  {"actionDelete", "delete"},
                                  {"actionReuse_settings", "reuse"},
                                  {"actionView", "view"}};
        // The order of the table fixes the order of the words, whatever order the dialog uses.
        // With stop, download and view enabled the result is "stop download view"; with nothing
        // enabled it is empty and equals QString().
        for (const auto& name : names) {
            if (action(dialog, name[0])->isEnabled())
                on << QString::fromLatin1(name[1]);
        }
        return on.join(QLatin1Char(' '));
    }

    static QTableView* table(CaptureJobDialog& dialog)
    {
        return dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    }

    static void selectRow(CaptureJobDialog& dialog, int row)
    {
        // Clearing first makes the selection change even if the row was already selected, so the
        // dialog is told about it again.
        table(dialog)->selectionModel()->clearSelection();
        table(dialog)->selectRow(row);
    }

private slots:
    // If a check fails here, Qt Test skips the test functions but still runs cleanupTestCase,
    // which therefore can't count on a session or an entity.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid() && m_viewerDir.isValid());
        CpnTest::useTemporarySettings(m_settings);
        QStandardPaths::setTestModeEnabled(true);
        // The default QSettings constructor takes its location from these two names, so they have
        // to be set before the viewer setting is written below.
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona-capture-test"));

        const QString script = m_viewerDir.filePath(QStringLiteral("viewer.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script writes its arguments to a temporary name and renames it, so a reader never
        // meets a partial list. For "-k" it then becomes cat through exec, which keeps the process
        // id: the pid in the file name is that of the process reading the stream. For "-r" it ends
        // at once.
        file.write(QStringLiteral("#!/bin/sh\n"
                                  "out='%1'\n"
                                  "printf '%s\\n' \"$@\" > \"$out/tmp.$$\"\n"
                                  "mv \"$out/tmp.$$\" \"$out/args.$$\"\n"
                                  "if [ \"$1\" = \"-k\" ]; then exec cat > \"$out/input.$$\"; fi\n")
                       .arg(m_viewerDir.path())
                       .toUtf8());
        file.close();
        // The script is started as a program of its own, so it needs the execute bit, which a
        // newly written file doesn't have.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QSettings().setValue(QString::fromLatin1(CaptureJobDialog::ViewerSettingsKey), script);
        QCOMPARE(CaptureJobDialog::captureViewerExecutable(), script);

        // An empty string means that the framework, the client and the control connection are up;
        // otherwise the text says what failed.
        const QString error = startWithControl(m_framework, m_client, m_control);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(CapronaSession::create(m_client.helper, &m_owner));
        VsrClient::TopologyEntry* lab = nullptr;
        // The lambda is run again on each poll, with events processed in between, so catalog
        // entries that arrive late are still found.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (VsrClient::TopologyEntry* entry : session()->topologyEntryCatalog()->topologyEntries()) {
                    if (entry->name() == QLatin1String("Web lab"))
                        lab = entry;
                }
                return lab != nullptr;
            }(),
            Wait);
        VsrClient::Topology* topology = nullptr;
        // Kept apart from the pointer so that a reply without a topology fails at the next check
        // at once, instead of looking like no reply until the timeout.
        bool answered = false;
        session()->topologyManager()->loadTopologyByUUID(lab->uuid(), [&](VsrClient::Topology* loaded) {
            topology = loaded;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, Wait);
        QVERIFY(topology);
        QTRY_VERIFY_WITH_TIMEOUT(topology->isLoaded(), Wait);
        // The live entities, as a view of the topology has them.
        topology->loadContent();
        QTRY_VERIFY_WITH_TIMEOUT(topology->isContentLoaded(), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The tests need a domain on which a capture can be started. Without a break, the
                // last domain that offers an interface is taken.
                for (VsrClient::GenericEntity* entity : topology->entities(false)) {
                    if (qobject_cast<VsrClient::DomainEntity*>(entity)
                        && !entity->availableInterfacesForCapture().isEmpty())
                        m_entity = entity;
                }
                return m_entity != nullptr;
            }(),
            Wait);
    }

    void cleanupTestCase()
    {
        if (session())
            session()->disconnect();
        // A live viewer outlives the stream, as a user's viewer keeps what
        // it received; the stand-ins still reading are ended here, so that
        // their process objects go before the program does.
        for (const ViewerRun& run : viewerRuns()) {
            // A pid of 0 has to be kept out, because kill would then signal the test's own process
            // group. Runs that have already ended fail the SIGTERM call and are skipped. Signal 0
            // sends nothing and only asks whether the process exists; a child that has ended still
            // counts until it is reaped, so the wait keeps processing events.
            if (run.arguments.value(0) == QLatin1String("-k") && run.pid > 0 && ::kill(pid_t(run.pid), SIGTERM) == 0)
                QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(run.pid), 0) != 0, Wait);
        }
        // No event loop runs after this slot to carry out pending deleteLater calls, so they are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Works on the editor alone and hands interface lists straight to its slot, so no job is
    // started and the lists can hold numbers the platform wouldn't send.
    void optionsEditor()
    {
        OptionsEditionWidget editor;
        editor.setEntity(m_entity);
        auto* interfaces = editor.findChild<QComboBox*>(QStringLiteral("cbInterface"));
        QCOMPARE(interfaces->itemText(0), QStringLiteral("All"));
        QCOMPARE(interfaces->itemData(0).toInt(), -1);
        QCOMPARE(interfaces->count(), m_entity->availableInterfacesForCapture().size());

        // A number without a plug gives no item; an empty list idles the editor.
        QVERIFY(!m_entity->plugs().isEmpty());
        const int plug = m_entity->plugs().firstKey();
        // Three numbers give two items: -1 becomes "All", the real plug appears under its name,
        // and 999 matches no plug and is left out.
        editor._availableInterfacesForCaptureChanged({-1, plug, 999});
        QCOMPARE(interfaces->count(), 2);
        QCOMPARE(interfaces->itemText(1), m_entity->plugs().value(plug).name);
        interfaces->setCurrentIndex(1);
        // A value other than the default, so that the check after the empty list can tell a kept
        // field from a reset one.
        editor.findChild<QSpinBox*>(QStringLiteral("sbSeconds"))->setValue(60);
        editor._availableInterfacesForCaptureChanged({});
        QCOMPARE(interfaces->count(), 0);
        QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("pbLaunchCaptureJob"))->isEnabled());
        QVERIFY(editor.findChild<QPushButton*>(QStringLiteral("pbResetCaptureJob"))->isEnabled());
        QCOMPARE(editor.findChild<QSpinBox*>(QStringLiteral("sbSeconds"))->value(), 60);

        Vsr::PcapInfo info;
        info.filter = QStringLiteral("tcp");
        info.timeLimit = 60;
        info.packetLimit = 1000;
        // The empty list removed the items, so they are filled in again before index 1 can be
        // chosen. setOptions must then take over the filter and limits without moving that choice,
        // while the reset button returns to "All", no packet limit and an empty filter.
        editor._availableInterfacesForCaptureChanged(m_entity->availableInterfacesForCapture());
        interfaces->setCurrentIndex(1);
        editor.setOptions(info);
        QCOMPARE(editor.findChild<QPlainTextEdit*>(QStringLiteral("teFilter"))->toPlainText(), QStringLiteral("tcp"));
        QCOMPARE(editor.findChild<QSpinBox*>(QStringLiteral("sbPackets"))->value(), 1000);
        QCOMPARE(interfaces->currentIndex(), 1);
        editor.findChild<QPushButton*>(QStringLiteral("pbResetCaptureJob"))->click();
        QCOMPARE(interfaces->currentIndex(), 0);
        QCOMPARE(editor.findChild<QSpinBox*>(QStringLiteral("sbPackets"))->value(), 0);
        QVERIFY(editor.findChild<QPlainTextEdit*>(QStringLiteral("teFilter"))->toPlainText().isEmpty());
    }

    // A refused start is shown with the platform's reason.
    void refusedStart()
    {
        CaptureJobDialog dialog(m_entity);
        const Vsr::MasterPrx master = m_client.platformMaster();
        // The failure is scripted for one object on the platform, so its identity is needed. The
        // entity's id leads to it through the topology the platform serves under the same name.
        const Vsr::EntityPrx served = master->getTopologyManager()
                                          ->loadTopology(topologyEntryId(master, QStringLiteral("Web lab")))
                                          ->getEntities()
                                          .value(m_entity->id());
        // Looking up an id that isn't there gives a null proxy, which must not be asked for its
        // identity.
        QVERIFY(served);
        const std::string identity = served->ice_getIdentity().name;
        m_control->scriptException(identity, "startCapture", "::Vsr::VsrError", "no disk left");
        QString title, text;
        // The answer is arranged before the click that leads to the message box, since a modal box
        // would otherwise wait for a user. The title and text are stored for the checks below.
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        dialog.findChild<QPushButton*>(QStringLiteral("pbLaunchCaptureJob"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("Network capture error"), Wait);
        QCOMPARE(text, QStringLiteral("Couldn't create capture job for entity %1. Received error is: \"no disk left\"")
                           .arg(m_entity->name()));
        // The scripted failure would otherwise also meet the starts in the tests that follow.
        m_control->clearScripts();
        QCOMPARE(table(dialog)->model()->rowCount(), 0);
    }

    void captureLiveViewDownloadAndDelete()
    {
        CaptureJobDialog dialog(m_entity);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("%1: capture job management").arg(m_entity->name()));
        QCOMPARE(enabled(dialog), QString());
        dialog.findChild<QPushButton*>(QStringLiteral("pbLaunchCaptureJob"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(table(dialog)->model()->rowCount(), 1, Wait);
        // The index stays usable through the steps below because the model keeps this single row
        // until the delete at the end. Each data() call reads the current state, so the same index
        // can be polled.
        const QModelIndex row = table(dialog)->model()->index(0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(row.data(CaptureJobModel::RunningRole).toBool(), Wait);
        QCOMPARE(row.data().toString(), QStringLiteral("All"));
        QCOMPARE(table(dialog)->model()->index(0, CaptureJobModel::EndDateColumn).data().toString(), QStringLiteral("-"));
        QVERIFY(!row.data(Qt::DecorationRole).value<QIcon>().isNull());

        selectRow(dialog, 0);
        // Reuse follows the interfaces the running job leaves free.
        QCOMPARE(enabled(dialog).remove(QStringLiteral(" reuse")), QStringLiteral("stop download view"));

        // Live: the viewer reads the capture from its standard input.
        action(dialog, "actionView")->trigger();
        // A pcap file header is 24 bytes long, so more than that shows that packet data has
        // reached the viewer and not just the header.
        QTRY_VERIFY_WITH_TIMEOUT(runWith(QStringLiteral("-k")).input.size() > 24, Wait);
        // A copy taken at this moment, since the viewer is still reading and its input file may go
        // on growing.
        const ViewerRun live = runWith(QStringLiteral("-k"));
        QCOMPARE(live.arguments, (QStringList{"-k", "-i", "-"}));
        QCOMPARE(live.input.left(4), QByteArray::fromHex("d4c3b2a1"));

        action(dialog, "actionStop")->trigger();
        // The stop takes effect on the platform, so the row is polled. Stop and view then go away,
        // and delete becomes possible.
        QTRY_VERIFY_WITH_TIMEOUT(!row.data(CaptureJobModel::RunningRole).toBool(), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(table(dialog)->model()->index(0, CaptureJobModel::EndDateColumn).data().toString()
                                     != QLatin1String("-"),
                                 Wait);
        QTRY_COMPARE_WITH_TIMEOUT(enabled(dialog).remove(QStringLiteral(" reuse")), QStringLiteral("download delete"),
                                  Wait);

        // Download: the file lands in the cache folder under its own name
        // and is opened with -r.
        const QString fileName = row.data(CaptureJobModel::FileNameRole).toString();
        const QString local = VsrClient::FileTransferClient::transferBasePath() + QFileInfo(fileName).fileName();
        // A file left by an earlier run would bring up the question about replacing it, and the
        // viewer would not be started without an answer.
        QFile::remove(local);
        action(dialog, "actionDownload")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!runWith(QStringLiteral("-r")).arguments.isEmpty(), Wait);
        QCOMPARE(runWith(QStringLiteral("-r")).arguments, (QStringList{"-r", local}));
        QFile downloaded(local);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.read(4), QByteArray::fromHex("d4c3b2a1"));
        QVERIFY(downloaded.size() > 24);
        downloaded.close();

        // The file exists now: declining to replace it starts nothing, and
        // the next request asks again.
        const int runs = viewerRuns().size();
        QString title;
        CpnTest::answerMessageBox(QMessageBox::No, &title);
        action(dialog, "actionDownload")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("File already exists"), Wait);
        // Without this the next wait would be met at once by the title of the first box, and a
        // missing second question would go unnoticed.
        title.clear();
        CpnTest::answerMessageBox(QMessageBox::No, &title);
        action(dialog, "actionDownload")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("File already exists"), Wait);
        // That nothing happens can't be polled for, so a viewer started by mistake gets a fixed
        // time to leave its files.
        QTest::qWait(200);
        QCOMPARE(viewerRuns().size(), runs);

        // Delete asks first; No keeps the job, Yes removes it.
        QString text;
        CpnTest::answerMessageBox(QMessageBox::No, &title, &text);
        action(dialog, "actionDelete")->trigger();
        // Compared without polling, so the question has to be asked and answered within the
        // trigger call itself.
        QCOMPARE(text, QStringLiteral("Do you really want to delete the selected capture job ?\n\nWARNING:This "
                                      "operation can not be undone.\nWould you like to continue anyway ?"));
        QTest::qWait(200);
        QCOMPARE(table(dialog)->model()->rowCount(), 1);
        CpnTest::answerMessageBox(QMessageBox::Yes);
        action(dialog, "actionDelete")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(table(dialog)->model()->rowCount(), 0, Wait);
        // The selection went away with its row, so the actions are back to their state before a
        // row was selected.
        QCOMPARE(enabled(dialog), QString());
    }

    // A capture file name from the platform that climbs out of the folder
    // is reduced to its last part inside the cache folder.
    void serverFileNameStaysInTheCacheFolder()
    {
        CaptureJobDialog dialog(m_entity);
        dialog.findChild<QPushButton*>(QStringLiteral("pbLaunchCaptureJob"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(table(dialog)->model()->rowCount(), 1, Wait);
        const int captureId = table(dialog)->model()->index(0, 0).data(CaptureJobModel::CaptureIdRole).toInt();
        // Fetches the client's own object for the job, so that the test can stop it and change its
        // data without going through the dialog.
        VsrClient::Capture* capture = m_entity->capture(captureId);
        QVERIFY(capture);
        capture->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!table(dialog)->model()->index(0, 0).data(CaptureJobModel::RunningRole).toBool(),
                                 Wait);

        // Only the file name is replaced in a copy of the real data. Passing it to the refresh
        // slot makes the client take it as the job's new state, while the job on the platform
        // stays as it was and can still be downloaded.
        Vsr::PcapInfo info = capture->pcapInfo();
        info.fileName = QStringLiteral("../../escaped.pcap");
        capture->_refreshSlot(info);
        // The place the name would lead to if it were simply appended to the cache folder. Both
        // places are cleared first, so that a file found later comes from this download.
        const QString outside = QDir(VsrClient::FileTransferClient::transferBasePath()).filePath("../../escaped.pcap");
        QFile::remove(outside);
        const QString inside = VsrClient::FileTransferClient::transferBasePath() + QStringLiteral("escaped.pcap");
        QFile::remove(inside);
        selectRow(dialog, 0);
        action(dialog, "actionDownload")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(inside), Wait);
        // Checked only after the file has arrived inside the cache folder; before that, its
        // absence here would prove nothing.
        QVERIFY(!QFile::exists(outside));

        CpnTest::answerMessageBox(QMessageBox::Yes);
        action(dialog, "actionDelete")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(table(dialog)->model()->rowCount(), 0, Wait);
    }

    // Without a viewer the user is told so, with the setting that names one,
    // and where a downloaded capture was saved.
    void noViewerTellsTheUser()
    {
        QSettings settings;
        const QString key = QString::fromLatin1(CaptureJobDialog::ViewerSettingsKey);
        // Kept so that the working viewer can be put back at the end of the test.
        const QVariant saved = settings.value(key);
        settings.setValue(key, m_viewerDir.filePath(QStringLiteral("no-such-viewer")));
        CaptureJobDialog dialog(m_entity);
        dialog.findChild<QPushButton*>(QStringLiteral("pbLaunchCaptureJob"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(table(dialog)->model()->rowCount(), 1, Wait);
        const QModelIndex row = table(dialog)->model()->index(0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(row.data(CaptureJobModel::RunningRole).toBool(), Wait);
        selectRow(dialog, 0);

        QString title;
        QString text;
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        action(dialog, "actionView")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("No capture viewer"), Wait);
        QVERIFY2(text.contains(QLatin1String("\"Capture/viewer\"")), qPrintable(text));
        // A live view stores no file, so the message must not speak of a saved one. The download
        // further down shows the same title but has to name the file.
        QVERIFY2(!text.contains(QLatin1String("saved")), qPrintable(text));

        action(dialog, "actionStop")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(enabled(dialog).remove(QStringLiteral(" reuse")), QStringLiteral("download delete"),
                                  Wait);
        const QString local = VsrClient::FileTransferClient::transferBasePath()
                              + QFileInfo(row.data(CaptureJobModel::FileNameRole).toString()).fileName();
        // An existing file would bring up the question about replacing it in place of the message
        // expected here.
        QFile::remove(local);
        // Both messages have the same title, so the old one must go or the wait below would pass
        // before the second box appears.
        title.clear();
        text.clear();
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        action(dialog, "actionDownload")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("No capture viewer"), Wait);
        QVERIFY2(text.contains(QStringLiteral("saved as %1").arg(local)), qPrintable(text));
        // The download itself must succeed without a viewer; only opening the file is left out.
        QVERIFY(QFile::exists(local));

        settings.setValue(key, saved);
        CpnTest::answerMessageBox(QMessageBox::Yes);
        action(dialog, "actionDelete")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(table(dialog)->model()->rowCount(), 0, Wait);
    }
};

// The class uses Q_OBJECT inside a source file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestCaptureE2e)
#include "tst_capturee2e.moc"
