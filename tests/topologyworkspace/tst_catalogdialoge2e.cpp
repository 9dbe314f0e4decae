// The topology catalog dialog, its export panel and the dialogs that need a
// session, against the local platform master through the router: tiles,
// search and loading, the enabling rules and refusals of each status,
// fix, clone, export (with a name that is no file name), unload, delete,
// the storages of the save and wire dialogs, and failures that are shown.
#include <CapronaSession.h>
#include <TopologyAdministrator.h>
#include <TopologyCatalogModel.h>
#include <TopologyCloneDialog.h>
#include <TopologyDialog.h>
#include <TopologyExportWidget.h>
#include <TopologySaveAllDialog.h>
#include <TopologySaveDialog.h>
#include <TopologyViewArea.h>
#include <WireAddToCatalogDialog.h>

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <ModalAnswer.h>

#include <common/catalogimporter.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/EntryFactory.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/WireEntry.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace Cpn;

namespace
{

// What a message box showed when it was answered.
struct BoxSeen
{
    // These stay empty when no box was answered, so comparing the title also proves that a box
    // appeared.
    QString title, text, details;
    bool detailsShown = false;
    bool defaultIsNo = false;
};

// Answers the next message box by clicking the button whose text is
// buttonText (or the standard button), recording what it showed.
void answerBox(BoxSeen* seen, const QString& buttonText, QMessageBox::StandardButton standard = QMessageBox::NoButton)
{
    // The closure copies the pointer, not the record, so the BoxSeen must live until the box has
    // been answered. Prepare the answer before the action that opens the box, since a modal box
    // blocks the caller.
    CpnTest::answerModal([=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->details = box->detailedText();
        // The detailed text sits in a QTextEdit inside the box, which exists only when there are
        // details and is visible only when they are unfolded.
        auto* details = box->findChild<QTextEdit*>();
        seen->detailsShown = details && details->isVisible();
        // The null test comes first because a box with neither a default button nor a No button
        // would otherwise compare null with null and count as a match.
        seen->defaultIsNo = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No);
        // A standard button takes precedence; the text search below fills in only when none was
        // found, and its first match wins. Callers that pass a standard button therefore leave
        // buttonText empty.
        QAbstractButton* button = standard != QMessageBox::NoButton ? box->button(standard) : nullptr;
        for (QAbstractButton* candidate : box->buttons()) {
            if (!button && candidate->text() == buttonText)
                button = candidate;
        }
        // The click is queued so that this handler returns before the box starts to close. With
        // the box as context, the call is dropped if the box is destroyed first.
        QMetaObject::invokeMethod(box, [button] { button->click(); }, Qt::QueuedConnection);
        return true;
    });
}

} // namespace

// The tests share one running platform, one session and one catalog model, and run in the order of
// their declaration. Each opens its own dialogs and puts back what it changes, such as a scripted
// status, an open topology or a clone, because later tests expect both topologies idle and closed.
class TestCatalogDialogE2e : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the control and the client go before the
    // framework they were started with.
    LoopbackFramework m_framework;
    LoggedInClient m_client;
    MasterControl m_control;
    QObject m_owner;
    // One model serves every dialog of the tests. It is held by pointer because it can be filled
    // only once the session exists and has to be released before the session disconnects.
    std::unique_ptr<TopologyCatalogModel> m_model;
    // The Ice identity names of the two platform objects, by which the control addresses scripted
    // answers, signals and call counts. They are known only after login.
    std::string m_catalogIdentity;
    std::string m_importerIdentity;

    CapronaSession* session() const { return CapronaSession::instance(); }
    VsrClient::TopologyEntryCatalog* catalog() const { return session()->topologyEntryCatalog(); }

    // Compares the exact name and returns the first match, or null. The null result also lets
    // initTestCase poll until the catalog has arrived.
    VsrClient::TopologyEntry* entryNamed(const QString& name) const
    {
        for (VsrClient::TopologyEntry* entry : catalog()->topologyEntries()) {
            if (entry->name() == name)
                return entry;
        }
        return nullptr;
    }

    // Uses show() and not exec(), so the test goes on while the dialog is open. The dialog closes
    // when the returned pointer leaves its scope.
    std::unique_ptr<TopologyDialog> openDialog()
    {
        auto dialog = std::make_unique<TopologyDialog>(session()->topologyAdministrator(), m_model.get());
        dialog->show();
        return dialog;
    }

    static QListView* view(TopologyDialog& dialog) { return dialog.findChild<QListView*>(QStringLiteral("listView")); }

    // Reads the model of the view, not m_model, so the names come in the displayed order and
    // without the tiles that the search hides.
    static QStringList tiles(TopologyDialog& dialog)
    {
        QStringList names;
        QAbstractItemModel* model = view(dialog)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }

    // Gives an invalid index when no tile has the name, which the tests also use to see that a
    // tile has gone. Look the tile up again after each change instead of keeping the index.
    static QModelIndex tile(TopologyDialog& dialog, const QString& name)
    {
        QAbstractItemModel* model = view(dialog)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, 0);
        }
        return QModelIndex();
    }

    // Selects the tiles of names, the first one current.
    static void select(TopologyDialog& dialog, const QStringList& names)
    {
        QItemSelectionModel* selection = view(dialog)->selectionModel();
        selection->clearSelection();
        for (const QString& name : names) {
            const QModelIndex index = tile(dialog, name);
            // A failed check returns from this helper only; the failure is recorded and the
            // calling test continues.
            QVERIFY2(index.isValid(), qPrintable(name));
            // Both branches only add to the selection. A flag that clears it would leave just the
            // last tile selected.
            if (name == names.first())
                selection->setCurrentIndex(index, QItemSelectionModel::Select);
            else
                selection->select(index, QItemSelectionModel::Select);
        }
    }

    // The enabled state of the Load button and of the item actions, as
    // "load delete unload fix clone export properties rights".
    static QString enabled(TopologyDialog& dialog)
    {
        QStringList on;
        if (dialog.findChild<QPushButton*>(QStringLiteral("loadButton"))->isEnabled())
            on << "load";
        // The order of this table fixes the order of the words, so the tests can compare whole
        // strings: with two idle topologies selected the result is "load delete rights".
        const char* actions[][2] = {{"action_Delete", "delete"}, {"action_Unload", "unload"},
                                    {"action_Fix", "fix"},       {"action_Clone", "clone"},
                                    {"actionExport", "export"},  {"action_Properties", "properties"},
                                    {"actionRights", "rights"}};
        for (const auto& action : actions) {
            if (dialog.findChild<QAction*>(QString::fromLatin1(action[0]))->isEnabled())
                on << QString::fromLatin1(action[1]);
        }
        return on.join(QLatin1Char(' '));
    }

    // Runs the connected slots before it returns, including any modal box they open. Answers must
    // be in place before the call, and results can be compared right after it.
    static void trigger(TopologyDialog& dialog, const char* action)
    {
        dialog.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    // The next read of the entry answers it with status, and the platform
    // announces a change of it.
    void scriptStatus(VsrClient::TopologyEntry* entry, int status)
    {
        const qlonglong id = entry->id();
        // This read must come before scriptResult(), or it would use up the scripted answer
        // itself. The data is a copy received from the platform, so changing its status leaves the
        // platform's own entry alone.
        Vsr::TopologyEntryPtr data = m_client.platformMaster()->getTopologyCatalog()->getTopologyEntry(id);
        QVERIFY(data);
        data->status = status;
        // The answer is scripted before the signal is fired, because the signal makes the client
        // read the entry again and that read has to meet the new status.
        m_control->scriptResult(m_catalogIdentity, "getTopologyEntry", m_control.marshalled(data));
        m_control->fireSignal(m_catalogIdentity, "entryChanged(Ice::Long)",
                              {MasterControl::argument(QVariant::fromValue<Ice::Long>(id))});
        // The client reads in the background, so the same entry object is polled until it carries
        // the status.
        QTRY_COMPARE_WITH_TIMEOUT(entry->status(), status, 10000);
    }

    // Turns the asynchronous loading into a blocking call. Returns null when the answer takes
    // longer than 20 seconds or brings no topology.
    VsrClient::Topology* load(const QString& name)
    {
        VsrClient::Topology* loaded = nullptr;
        // Kept apart from the pointer because a null topology is an answer too and has to end the
        // wait.
        bool answered = false;
        session()->topologyManager()->loadTopologyByUUID(entryNamed(name)->uuid(),
                                                         [&](VsrClient::Topology* topology) {
                                                             loaded = topology;
                                                             answered = true;
                                                         });
        if (!QTest::qWaitFor([&] { return answered; }, 20000))
            return nullptr;
        return loaded;
    }

    // Lists the exported archives by name, so that an export can be recognised by comparing the
    // lists before and after it.
    QStringList archives() const
    {
        return QDir(m_framework.directory() + QStringLiteral("/data/archives")).entryList(QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        // Moves the standard paths to separate test locations, so the run doesn't touch the user's
        // own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        // An empty text means success. Everything below needs the running platform and the
        // logged-in client, so this comes first.
        const QString error = startWithControl(m_framework, m_client, m_control);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(CapronaSession::create(m_client.helper, &m_owner));
        m_model = std::make_unique<TopologyCatalogModel>();
        m_model->setSources(session()->topologyAdministrator());
        // The catalog fills in the background. The tests look up these two topologies by name, so
        // none may start before both are there.
        QTRY_VERIFY(entryNamed(QStringLiteral("Web lab")) && entryNamed(QStringLiteral("Office Wi-Fi")));
        m_catalogIdentity = m_client.platformMaster()->getTopologyCatalog()->ice_getIdentity().name;
        m_importerIdentity = m_client.platformMaster()->getCatalogImporter()->ice_getIdentity().name;
    }

    void cleanupTestCase()
    {
        // The model draws on the session's administrator, so it goes first. The session can be
        // missing here when initTestCase failed early, since this slot runs even then.
        m_model.reset();
        if (session())
            session()->disconnect();
    }

    void tilesSearchAndLoading()
    {
        auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Topology catalog"));
        // The expected order is made by sorting the tiles themselves without regard to case, so
        // the check holds whatever else the catalog contains.
        QStringList sorted = tiles(*dialog);
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(tiles(*dialog), sorted);
        QVERIFY(tiles(*dialog).contains("Web lab") && tiles(*dialog).contains("Office Wi-Fi"));
        // The first tile is selected; no rights dialog yet.
        QVERIFY(view(*dialog)->selectionModel()->isSelected(view(*dialog)->model()->index(0, 0)));
        // With one idle, closed topology selected, only fix and unload are off: there is nothing
        // to repair and nothing open.
        QCOMPARE(enabled(*dialog), QStringLiteral("load delete clone export properties rights"));

        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("catalogFilterEdit"));
        QCOMPARE(search->placeholderText(), QStringLiteral("Search ..."));
        // The odd capitals show that the search ignores case, and the tile that matches is set in
        // bold.
        QTest::keyClicks(search, QStringLiteral("wEB"));
        QCOMPARE(tiles(*dialog), QStringList{"Web lab"});
        QVERIFY(tile(*dialog, "Web lab").data(Qt::FontRole).value<QFont>().bold());
        search->clear();
        QCOMPARE(tiles(*dialog), sorted);

        // A press beside the tiles leaves nothing selected.
        view(*dialog)->resize(800, 400);
        // In a view of 800 by 400 this point is close to the bottom right corner, beyond the last
        // tile.
        QTest::mouseClick(view(*dialog)->viewport(), Qt::LeftButton, {}, QPoint(790, 390));
        QVERIFY(view(*dialog)->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(enabled(*dialog), QString());

        // A double click chooses one topology, Load every selected one.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // Emits the view's signal directly, so the result doesn't depend on where the tile is
        // drawn or on click timing.
        emit view(*dialog)->doubleClicked(tile(*dialog, "Web lab"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->selectedTopologyEntries(), {entryNamed("Web lab")});

        // The first dialog has been accepted and holds its choice, so the next case starts with a
        // fresh one.
        auto both = openDialog();
        select(*both, {"Web lab", "Office Wi-Fi"});
        // Clone, export and properties work on a single topology and go off with two selected;
        // load, delete and rights accept several.
        QCOMPARE(enabled(*both), QStringLiteral("load delete rights"));
        both->findChild<QPushButton*>(QStringLiteral("loadButton"))->click();
        QCOMPARE(both->result(), int(QDialog::Accepted));
        // The comparison includes the order: the topologies come back in the order in which they
        // were selected.
        QCOMPARE(both->selectedTopologyEntries(),
                 QList<VsrClient::TopologyEntry*>({entryNamed("Web lab"), entryNamed("Office Wi-Fi")}));

        // New topology asks the creator and chooses nothing.
        auto creation = openDialog();
        QSignalSpy create(creation.get(), &TopologyDialog::createTopologyRequested);
        creation->findChild<QPushButton*>(QStringLiteral("newTopoButton"))->click();
        QCOMPARE(create.size(), 1);
        QVERIFY(creation->selectedTopologyEntries().isEmpty());
    }

    // Each row gives a status, the actions enabled with that topology alone, those enabled
    // together with an idle one, and the refusal text. Statuses 1 to 3 can be deleted or fixed; 4
    // and 5 mark work in progress, which blocks both.
    void statusRulesAndRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QString>("withAnother");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("entity conflicts") << 1 << "delete fix properties rights" << "delete rights"
                                          << "The topology contains entities with UUID conflicts";
        QTest::newRow("uuid conflict") << 2 << "delete fix properties rights" << "delete rights" << "The topology has an UUID conflict";
        QTest::newRow("loading error")
            << 3 << "delete fix properties rights" << "delete rights"
            << "The topology has a loading error. Please check that all entities are available for use.";
        // With a second tile selected even rights goes off, so the expected string is empty,
        // unlike the rows above, which keep delete and rights.
        QTest::newRow("exported") << 4 << "properties rights" << "" << "The topology is currently being exported";
        QTest::newRow("cloned") << 5 << "properties rights" << "" << "The topology is currently being cloned";
    }

    void statusRulesAndRefusals()
    {
        QFETCH(int, status);
        QFETCH(QString, single);
        QFETCH(QString, withAnother);
        QFETCH(QString, refusal);
        VsrClient::TopologyEntry* web = entryNamed("Web lab");
        auto dialog = openDialog();
        // The tile is selected before its status changes, so the actions have to follow the change
        // without a new selection.
        select(*dialog, {"Web lab"});
        scriptStatus(web, status);
        QCOMPARE(enabled(*dialog), single);
        select(*dialog, {"Web lab", "Office Wi-Fi"});
        QCOMPARE(enabled(*dialog), withAnother);

        BoxSeen seen;
        // The box opens inside the emit below, so the answer has to be waiting already. The button
        // text is empty because the standard button is used.
        answerBox(&seen, QString(), QMessageBox::Ok);
        emit view(*dialog)->doubleClicked(tile(*dialog, "Web lab"));
        QCOMPARE(seen.title, QStringLiteral("Unable to load topology"));
        QCOMPARE(seen.text, refusal);
        // A refusal leaves the dialog open with nothing chosen, so another topology can still be
        // picked.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->selectedTopologyEntries().isEmpty());
        // Load with the tile selected skips it without a word.
        dialog->findChild<QPushButton*>(QStringLiteral("loadButton"))->click();
        QVERIFY(dialog->selectedTopologyEntries().isEmpty());

        // Puts the status back to 0 so that the next row, and the tests after it, find an idle
        // topology.
        scriptStatus(web, 0);
        select(*dialog, {"Web lab"});
        QCOMPARE(enabled(*dialog), QStringLiteral("load delete clone export properties rights"));
    }

    void openTopologies()
    {
        // Loading it from this client makes it an open topology with the administrator as its
        // user, the state that all the checks below depend on.
        VsrClient::Topology* office = load("Office Wi-Fi");
        QVERIFY(office);
        auto dialog = openDialog();
        QTRY_COMPARE(tile(*dialog, "Office Wi-Fi").data(Qt::DisplayRole).toString(), QStringLiteral("Office Wi-Fi"));
        select(*dialog, {"Office Wi-Fi"});
        // An open topology gains unload and loses clone and export. The state is polled because
        // news of the opening can arrive after the load has been answered.
        QTRY_COMPARE(enabled(*dialog), QStringLiteral("load delete unload properties rights"));
        select(*dialog, {"Office Wi-Fi", "Web lab"});
        // A second tile takes away unload and properties, while loading, deleting and rights
        // remain possible.
        QCOMPARE(enabled(*dialog), QStringLiteral("load delete rights"));

        // Exporting an open topology is refused and sends nothing.
        m_control->clearCalls();
        TopologyExportWidget panel;
        // The panel stands alone here, without the dialog, whose export action is off for an open
        // topology. So the refusal must come from the panel itself.
        panel.setTopologyId(entryNamed("Office Wi-Fi")->id());
        BoxSeen refused;
        answerBox(&refused, QString(), QMessageBox::Ok);
        panel.findChild<QPushButton*>(QStringLiteral("exportPushButton"))->click();
        QCOMPARE(refused.text, QStringLiteral("Selected topology is currently used. Failed to export..."));
        // The calls were cleared just before, so zero means that this attempt was stopped in the
        // client and never reached the importer.
        QCOMPARE(m_control.callCount(m_importerIdentity, "exportData"), 0);

        // Deleting it names its users; No is the default and keeps it.
        BoxSeen deletion;
        // Both tiles are still selected here, yet the details name only the open topology and its
        // user. Answering No keeps both for the steps that follow.
        answerBox(&deletion, QString(), QMessageBox::No);
        trigger(*dialog, "action_Delete");
        QCOMPARE(deletion.title, QStringLiteral("Delete Topology"));
        QCOMPARE(deletion.text,
                 QStringLiteral("One of the selected topology is currently used, are you sure you want to delete it ?"));
        QCOMPARE(deletion.details, "Connected users: \n Office Wi-Fi: " + m_framework.adminName());
        QVERIFY(deletion.defaultIsNo);

        // Unloading opens with its details shown.
        select(*dialog, {"Office Wi-Fi"});
        BoxSeen unload;
        // Unload is a custom button without a standard code, so it is found by its text.
        answerBox(&unload, QStringLiteral("Unload"));
        trigger(*dialog, "action_Unload");
        QCOMPARE(unload.title, QStringLiteral("Unload Topology"));
        QCOMPARE(unload.text, QStringLiteral("This topology is currently used, are you sure you want to unload it ?"));
        QCOMPARE(unload.details, "Topologies and users:\n\nOffice Wi-Fi: " + m_framework.adminName() + ")");
        QVERIFY(unload.detailsShown);
        // The request is answered later, so the test waits until the manager no longer knows the
        // topology. The actions follow that change and are polled separately.
        QTRY_VERIFY_WITH_TIMEOUT(!session()->topologyManager()->topologyByEntryId(entryNamed("Office Wi-Fi")->id()),
                                 10000);
        QTRY_COMPARE(enabled(*dialog), QStringLiteral("load delete clone export properties rights"));
    }

    void fixAndRights()
    {
        VsrClient::TopologyEntry* web = entryNamed("Web lab");
        auto dialog = openDialog();
        select(*dialog, {"Web lab"});
        // Status 1 is what switches the fix action on; with status 0 it would be off and no box
        // would open.
        scriptStatus(web, 1);
        m_control->clearCalls();
        BoxSeen declined;
        answerBox(&declined, QString(), QMessageBox::No);
        trigger(*dialog, "action_Fix");
        QCOMPARE(declined.title, QStringLiteral("Fix Topology"));
        QVERIFY(declined.defaultIsNo);
        // Declining must send nothing. The calls were cleared after the status was scripted, so
        // the count covers this action alone.
        QCOMPARE(m_control.callCount(m_catalogIdentity, "fixTopologyEntry"), 0);

        BoxSeen fix;
        answerBox(&fix, QString(), QMessageBox::Yes);
        trigger(*dialog, "action_Fix");
        QTRY_COMPARE(m_control.callCount(m_catalogIdentity, "fixTopologyEntry"), 1);
        // The scripted status covered a single read, so the next read brings the platform's own
        // value and the entry returns to 0.
        QTRY_COMPARE_WITH_TIMEOUT(web->status(), 0, 10000);
        QCOMPARE(enabled(*dialog), QStringLiteral("load delete clone export properties rights"));

        // A refused access-list change is shown.
        BoxSeen error;
        answerBox(&error, QString(), QMessageBox::Ok);
        // The exception is scripted before the call it is meant for. Its text contains tags, and
        // the box has to carry them exactly as they were sent.
        m_control->scriptException(m_catalogIdentity, "setACLsForCatalogItem", "::Vsr::RightError", "<b>Not yours</b>");
        // The catalog takes the copy over.
        catalog()->setACLsForCatalogItem(web->clone(nullptr));
        // The call returns before the platform answers. The error box opens while this line runs
        // the event loop, so its title is polled.
        QTRY_COMPARE_WITH_TIMEOUT(error.title, QStringLiteral("Error"), 10000);
        QVERIFY(error.text.contains(QStringLiteral("<b>Not yours</b>")));
    }

    void cloneExportAndDelete()
    {
        VsrClient::TopologyEntry* web = entryNamed("Web lab");
        auto dialog = openDialog();
        select(*dialog, {"Web lab"});
        // Records every status announced for the entry. A state such as 5 can pass too quickly for
        // polling, but it stays in this list.
        QList<int> statuses;
        // The recorders end with this test: later pushes must not reach its
        // stack.
        QObject recorders;
        connect(catalog(), &VsrClient::TopologyEntryCatalog::topologyUpdated, &recorders,
                [&](VsrClient::TopologyEntry* entry) {
                    if (entry == web)
                        statuses << entry->status();
                });

        // Two clones at once, one of them named as no file may be named.
        CpnTest::answerModal([](QWidget* modal) {
            auto* clone = qobject_cast<TopologyCloneDialog*>(modal);
            if (!clone)
                return false;
            // The count is set first because the table needs its second row before the name in row
            // 1, column 1 can be edited. The first clone keeps its suggested name, "Web lab
            // cloned".
            clone->findChild<QSpinBox*>(QStringLiteral("nbClonesSpinBox"))->setValue(2);
            clone->findChild<QTableWidget*>()->item(1, 1)->setText(QStringLiteral("../x"));
            clone->findChild<QCheckBox*>(QStringLiteral("keepMacAddressesCheckBox"))->setChecked(true);
            // Accepting is queued so that this handler has returned before the dialog closes.
            QMetaObject::invokeMethod(clone, "accept", Qt::QueuedConnection);
            return true;
        });
        trigger(*dialog, "action_Clone");
        // Waits for both names: the suggested one and "../x", which must appear in the catalog
        // unchanged.
        QTRY_VERIFY_WITH_TIMEOUT(tile(*dialog, "Web lab cloned").isValid() && tile(*dialog, "../x").isValid(),
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(web->status(), 0, 10000);
        // The source was announced as being cloned (5) before it went back to 0.
        QVERIFY2(statuses.contains(5), qPrintable(QString::number(statuses.size())));

        // The export panel estimates the size, then exports.
        VsrClient::TopologyEntry* odd = entryNamed("../x");
        select(*dialog, {"../x"});
        const QStringList before = archives();
        trigger(*dialog, "actionExport");
        auto* panel = dialog->findChild<TopologyExportWidget*>();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->topologyId(), odd->id());
        auto* size = panel->findChild<QLabel*>(QStringLiteral("archiveSizeLabel"));
        // The size is requested from the platform; the leading "~" marks an estimate that has
        // arrived, and the bar that ran during the request is hidden by then.
        QTRY_VERIFY_WITH_TIMEOUT(size->text().startsWith(QLatin1Char('~')), 10000);
        QVERIFY(panel->findChild<QProgressBar*>(QStringLiteral("archiveSizeProgressBar"))->isHidden());
        QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("newNameLineEdit"))->text(), QStringLiteral("../x"));

        // Emptied because both recorders write to this list. The first one reacts only to Web lab,
        // so a 4 found below comes from the exported clone.
        statuses.clear();
        connect(catalog(), &VsrClient::TopologyEntryCatalog::topologyUpdated, &recorders,
                [&](VsrClient::TopologyEntry* entry) {
                    if (entry == odd)
                        statuses << entry->status();
                });
        panel->findChild<QPushButton*>(QStringLiteral("exportPushButton"))->click();
        // Waits for the announcement of status 4, since the progress bar and the disabled button
        // can be checked only while the export is running.
        QTRY_VERIFY_WITH_TIMEOUT(statuses.contains(4), 10000);
        QVERIFY(panel->findChild<QProgressBar*>(QStringLiteral("progressBar"))->isVisible());
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("exportPushButton"))->isEnabled());
        // Being exported, the tile keeps the panel and blocks deletion.
        QCOMPARE(enabled(*dialog), QStringLiteral("properties rights"));
        QVERIFY(panel->isVisible());
        // Status 0 ends the export and makes the button usable again, which the refused export
        // further down needs.
        QTRY_COMPARE_WITH_TIMEOUT(odd->status(), 0, 10000);
        QVERIFY(panel->findChild<QPushButton*>(QStringLiteral("exportPushButton"))->isEnabled());

        // Taking each earlier name out once leaves just the new archive, however many were there
        // before.
        QStringList added = archives();
        for (const QString& name : before)
            added.removeOne(name);
        QCOMPARE(added.size(), 1);
        // The file name is built from the uuid, the topology's name and a time stamp of eight and
        // six digits. "../x" appears as "__x", without dots or a slash.
        QVERIFY2(QRegularExpression(QStringLiteral("^Topology-%1-__x-\\d{8}-\\d{6}\\.vsa$").arg(odd->uuid()))
                     .match(added.first())
                     .hasMatch(),
                 qPrintable(added.first()));
        // Had the name been used as a path from the archives directory, "../x" would have led to
        // this place one level up.
        QVERIFY(!QFileInfo::exists(m_framework.directory() + QStringLiteral("/data/x.vsa")));

        // A refused export and a failed size request are shown.
        BoxSeen refused;
        answerBox(&refused, QString(), QMessageBox::Ok);
        // The scripted false makes the platform's answer a refusal without an exception. The panel
        // has to turn it into a message that names the topology.
        m_control->scriptResult(m_importerIdentity, "exportData", m_control.marshalled(false));
        panel->findChild<QPushButton*>(QStringLiteral("exportPushButton"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(refused.text, QStringLiteral("The platform refused to export \"../x\"."), 10000);
        // This failure belongs to the size request, so it appears in the size label and not in a
        // box. Selecting the other clone makes the panel ask for a size again.
        m_control->scriptException(m_catalogIdentity, "getEntrySize", "::Vsr::VsrError", "no disk");
        select(*dialog, {"Web lab cloned"});
        trigger(*dialog, "actionExport");
        QTRY_COMPARE_WITH_TIMEOUT(size->text(), QStringLiteral("Error getting size"), 10000);

        // A row that the platform removes while the delete box is open
        // aborts the box with a warning, and nothing is asked.
        select(*dialog, {"Web lab cloned", "../x"});
        // The id is taken while the entry exists, because the closure runs when the box is open
        // and the entry is about to go.
        const qlonglong cloneId = entryNamed("Web lab cloned")->id();
        // This handler clicks nothing. It deletes the clone directly on the platform, as another
        // client would, and leaves the confirmation box for the dialog to close.
        CpnTest::answerModal([this, cloneId](QWidget* modal) {
            if (!qobject_cast<QMessageBox*>(modal))
                return false;
            const Vsr::TopologyCatalogPrx platform = m_client.platformMaster()->getTopologyCatalog();
            return platform->deleteEntry(platform->getTopologyEntry(cloneId));
        });
        QString warning;
        m_control->clearCalls();
        // This second answer turns down everything but a message box titled "Warning", so it can't
        // press a button in the confirmation box by mistake.
        CpnTest::answerModal([&warning](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->windowTitle() != QStringLiteral("Warning"))
                return false;
            warning = box->text();
            QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
            return true;
        });
        trigger(*dialog, "action_Delete");
        QCOMPARE(warning, QStringLiteral("One of the selected topology was deleted. Operation aborted."));
        // The whole operation is dropped: "../x" was selected too and is still there, while the
        // other clone went by the platform's own deletion.
        QVERIFY(tile(*dialog, "../x").isValid());
        QVERIFY(!tile(*dialog, "Web lab cloned").isValid());

        // Delete the other clone.
        select(*dialog, {"../x"});
        BoxSeen deletion;
        answerBox(&deletion, QString(), QMessageBox::Yes);
        trigger(*dialog, "action_Delete");
        // A topology that nobody has open gets the plain question, and there are no details
        // because there are no users to name.
        QCOMPARE(deletion.text, QStringLiteral("Are you sure that you want to delete this topology ?"));
        QVERIFY(deletion.details.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!tile(*dialog, "../x").isValid(), 10000);
    }

    void saveDialogStorages()
    {
        // The keys are what an entry's path refers to, the values are what the box displays. The
        // map is sorted by key, so first() and lastKey() match positions 0 and 1.
        const QMap<QString, QString> storages = session()->topologyFileStorages();
        QCOMPARE(storages.size(), 2);
        struct Case
        {
            QString path;
            int current;
            bool enabled;
        };
        // A new topology has no path, so it starts at the first storage and may change it. One
        // that already lies in a storage shows that storage, and the box is locked.
        const Case cases[] = {{QString(), 0, true}, {storages.lastKey(), 1, false}};
        for (const Case& c : cases) {
            Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
            data->name = QStringLiteral("Mine");
            data->path = c.path;
            VsrClient::TopologyEntry entry(data, QPixmap(), nullptr);
            // Declared after the entry it points to, so the dialog is destroyed first.
            TopologySaveDialog dialog(&entry);
            auto* paths = dialog.findChild<QComboBox*>(QStringLiteral("pathComboBox"));
            QCOMPARE(paths->count(), 2);
            QCOMPARE(paths->itemText(0), storages.first());
            QCOMPARE(paths->currentIndex(), c.current);
            QCOMPARE(paths->isEnabled(), c.enabled);
        }

        Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
        data->name = QStringLiteral("Mine");
        VsrClient::TopologyEntry entry(data, QPixmap(), nullptr);
        TopologySaveDialog dialog(&entry);
        dialog.show();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("saveAsLineEdit"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("saveAsLabel"));
        QCOMPARE(name->text(), QStringLiteral("Mine"));
        // A name of blanks counts as empty: the label turns red, the dialog stays open and the
        // entry keeps its old name.
        name->setText(QStringLiteral("   "));
        // The slot is called by name through the meta-object, which works whatever its access
        // level and needs no click on the button box.
        QMetaObject::invokeMethod(&dialog, "on_buttonBox_accepted");
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel{color:red;}"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(entry.name(), QStringLiteral("Mine"));
        name->setText(QStringLiteral("Renamed"));
        // With a proper name the same dialog recovers: the red mark is removed, and only now are
        // name and path written to the entry.
        QMetaObject::invokeMethod(&dialog, "on_buttonBox_accepted");
        QVERIFY(label->styleSheet().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entry.name(), QStringLiteral("Renamed"));
        // The path is the displayed storage text followed by ":/", the root of that storage.
        QCOMPARE(entry.path(), storages.first() + QStringLiteral(":/"));
    }

    void saveAllDialog()
    {
        VsrClient::Topology* web = load("Web lab");
        VsrClient::Topology* office = load("Office Wi-Fi");
        QVERIFY(web && office);
        TopologyViewArea webArea(web);
        TopologyViewArea officeArea(office);
        // The dialog is given the areas keyed by topology uuid, and it returns its selection as
        // these same uuids.
        const QHash<QString, TopologyViewArea*> areas{{web->uuid(), &webArea}, {office->uuid(), &officeArea}};
        // Joins text and check mark into one string per row, for example "Web lab [x]". The list
        // is sorted because a QHash has no fixed order.
        auto names = [](QListWidget* list) {
            QStringList checked;
            for (int row = 0; row < list->count(); ++row)
                checked << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? " [x]" : " [ ]");
            checked.sort();
            return checked;
        };
        struct Case
        {
            QStringList buttons;
            bool accept;
            QStringList selected;
        };
        // Everything is checked at first, so OK alone returns both. The last case cancels with
        // both still checked and must return nothing, so the result depends on acceptance as well
        // as on the marks.
        const Case cases[] = {
            {{}, true, {web->uuid(), office->uuid()}},
            {{"pbDeselectAll"}, true, {}},
            {{"pbDeselectAll", "pbSelectAll"}, true, {web->uuid(), office->uuid()}},
            {{}, false, {}},
        };
        for (const Case& c : cases) {
            TopologySaveAllDialog dialog(areas);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Topology"));
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("warningLabel"))->text(),
                     QStringLiteral("One or more topologies are modified, select the ones you want to save"));
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lwModifiedTopo"));
            QCOMPARE(names(list), QStringList({"Office Wi-Fi [x]", "Web lab [x]"}));
            for (const QString& button : c.buttons)
                dialog.findChild<QPushButton*>(button)->click();
            auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            box->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            QCOMPARE(dialog.result(), int(c.accept ? QDialog::Accepted : QDialog::Rejected));
            // Both lists are sorted before they are compared, since the order of the selection
            // isn't part of what is tested.
            QStringList selected = dialog.selectedTopologies();
            selected.sort();
            QStringList expected = c.selected;
            expected.sort();
            QCOMPARE(selected, expected);
        }
        // Closes what this test opened; the requests are carried out later, which is why the next
        // line waits.
        session()->topologyManager()->unloadTopologyByUUID(web->uuid());
        session()->topologyManager()->unloadTopologyByUUID(office->uuid());
        QTRY_VERIFY_WITH_TIMEOUT(!session()->topologyManager()->topologyByEntryId(entryNamed("Web lab")->id()), 10000);
    }

    void wireAddedToTheCatalog()
    {
        const QMap<QString, QString> storages = session()->entityFileStorages();
        QCOMPARE(storages.size(), 2);
        VsrClient::EntityEntryCatalog* entities = session()->entityEntryCatalog();
        struct Case
        {
            QString typed;
            int storage;
            QString name;
        };
        // An empty name field keeps the wire's own name, "lan wire", while a typed name replaces
        // it. The two cases also use different storages.
        const Case cases[] = {{QString(), 0, "lan wire"}, {"office link", 1, "office link"}};
        for (const Case& c : cases) {
            Vsr::WireEntryPtr data = new Vsr::WireEntry;
            data->name = QStringLiteral("lan wire");
            // Each round adds an entry to the catalog, so each needs a uuid of its own.
            data->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            data->isTemplate = true;
            VsrClient::WireEntry* copy = qobject_cast<VsrClient::WireEntry*>(VsrClient::EntryFactory::createEntry(data, nullptr));
            // The entry was created without a parent, so this pointer owns it. It is declared
            // before the dialog, which is therefore destroyed before the entry it edits.
            std::unique_ptr<VsrClient::EntityEntry> owned(copy);
            WireAddToCatalogDialog dialog(copy);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add wire to catalog"));
            auto* paths = dialog.findChild<QComboBox*>(QStringLiteral("cbPath"));
            QVERIFY(paths->isEnabled());
            // The first storage is preselected and the box is open to change, as the wire has no
            // path yet.
            QCOMPARE(paths->currentText(), storages.first());
            paths->setCurrentIndex(c.storage);
            dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(c.typed);
            QMetaObject::invokeMethod(&dialog, "on_buttonBox_accepted");
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(copy->name(), c.name);
            // The path is the displayed text and a colon, without the slash that the topology
            // dialog appends.
            QCOMPARE(copy->path(), paths->currentText() + QLatin1Char(':'));

            VsrClient::EntityEntry* made = nullptr;
            // Connected before the entry is sent, so the announcement can't be missed. The closure
            // writes to a variable of this round, so it has to be disconnected before the round
            // ends.
            const QMetaObject::Connection connection =
                connect(entities, &VsrClient::EntityEntryCatalog::entityAdded, this,
                        [&made](VsrClient::EntityEntry* entry) { made = entry; });
            entities->addEntry(copy->entityEntryPtr());
            // The platform creates the entry and announces it later; only the announced object
            // shows what was really stored.
            QTRY_VERIFY_WITH_TIMEOUT(made, 10000);
            disconnect(connection);
            QCOMPARE(made->name(), c.name);
            // The stored entry carries the key of the storage, while the copy that was sent
            // carried its displayed text, so the choice is checked through the position in the
            // map.
            QCOMPARE(made->path(), storages.keys().at(c.storage));
        }
    }
};

// Supplies main() with a QApplication, which the dialogs need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestCatalogDialogE2e)
#include "tst_catalogdialoge2e.moc"
