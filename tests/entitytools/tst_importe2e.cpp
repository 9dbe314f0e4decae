// The catalog import dialog against the local platform master through the
// router: the seeded archive in its tree, imported as one renamed copy and
// as several copies; exported entity entries imported under a new name, and
// several at once with one failing request, which still ends the import
// with one report.
#include <CapronaSession.h>
#include <ImportDialog.h>

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <ModalAnswer.h>

#include <common/catalogimporter.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using namespace Cpn;

namespace
{

// An upper bound in milliseconds for a single wait. The Qt wait helpers return as soon as their
// condition holds, so the full 20 seconds pass only when something fails.
const int Wait = 20000;
// These two entities are exported in initTestCase, which gives the entity table the two rows that
// entityImports waits for.
const char* const WebUuid = "6f1c2a10-0000-4000-8000-000000000001";
const char* const SwitchUuid = "6f1c2a10-0000-4000-8000-000000000003";

} // namespace

// The slots run in the order of their declaration and share one session and one platform. What
// initTestCase exports is what entityImports lists, and disconnectionRejects has to stay the last
// test because it ends the session the others need.
class TestImportE2e : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the client and the control go before the
    // framework they were started with.
    LoopbackFramework m_framework;
    LoggedInClient m_client;
    MasterControl m_control;
    QObject m_owner;
    // The Ice identity name of the platform's catalog importer, read once in initTestCase. The
    // tests that script an importData reply use it to address that object.
    std::string m_importerIdentity;

    CapronaSession* session() const { return CapronaSession::instance(); }

    // This reads the client's own catalog, while entityNames asks the platform through its proxy.
    // A new topology appears here once the client has learnt of it, which is why callers poll.
    QStringList topologyNames() const
    {
        QStringList names;
        for (VsrClient::TopologyEntry* entry : session()->topologyEntryCatalog()->topologyEntries())
            names << entry->name();
        return names;
    }

    QStringList entityNames() const
    {
        QStringList names;
        const Vsr::EntityCatalogPrx catalog = m_client.platformMaster()->getEntityCatalog();
        for (const qint64 id : catalog->getEntries()) {
            // An id for which no entry comes back is skipped, so the result can be shorter than
            // the list of ids.
            if (const Vsr::EntityEntryPtr entry = catalog->getEntityEntry(id))
                names << entry->name;
        }
        return names;
    }

    template <typename T>
    static T* child(ImportDialog& dialog, const char* name)
    {
        // The match is on both the object name and the type T, and either one differing gives
        // null. Callers dereference the result directly, so the names passed here must be those
        // the dialog sets.
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

    // Opens the dialog and waits for both lists.
    std::unique_ptr<ImportDialog> openDialog()
    {
        auto dialog = std::make_unique<ImportDialog>();
        dialog->show();
        // The views being enabled is the sign that their lists have arrived, and qWaitFor keeps
        // the event loop running meanwhile. A timeout is handed back as null because QVERIFY
        // cannot leave a function that returns a value; callers verify the pointer instead.
        if (!QTest::qWaitFor([&] {
                return child<QTreeView>(*dialog, "topologiesTreeView")->isEnabled()
                    && child<QTableView>(*dialog, "entitiesTableView")->isEnabled();
            },
                             Wait))
            return nullptr;
        return dialog;
    }

    static QModelIndex archiveRow(ImportDialog& dialog, const QString& name)
    {
        // Only top-level rows are searched, since archives sit there. A name that is not found
        // gives an invalid index.
        QAbstractItemModel* model = child<QTreeView>(dialog, "topologiesTreeView")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, 0);
        }
        return QModelIndex();
    }

    static void selectInTree(ImportDialog& dialog, const QModelIndex& index)
    {
        auto* tree = child<QTreeView>(dialog, "topologiesTreeView");
        // Current item and selection move together, as they do on a click, so the previous
        // selection does not linger.
        tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }

    // Clicks Import and answers the report; its title.
    static QString importAndAnswer(ImportDialog& dialog, const std::function<void()>& start = {})
    {
        QString title;
        // The answer has to be armed before the click, because a message box that blocks its
        // caller would leave no chance to do it afterwards. The title filled in through the
        // pointer doubles as the sign that the report came.
        CpnTest::answerMessageBox(QMessageBox::Ok, &title);
        // A caller passes its own start when it needs to look at the dialog straight after the
        // click, as archiveImports does with the progress bar.
        if (start)
            start();
        else
            child<QPushButton>(dialog, "importPushButton")->click();
        // No report within the wait gives an empty title, which the
        // callers' comparisons show.
        if (!QTest::qWaitFor([&] { return !title.isEmpty(); }, Wait))
            return QString();
        return title;
    }

private slots:
    void initTestCase()
    {
        // Test mode points the standard paths at separate test directories, so the user's own
        // settings and data stay out of the run. It has to be set before the client starts and
        // looks up a path.
        QStandardPaths::setTestModeEnabled(true);
        // An empty string means success; otherwise the text becomes the failure message.
        const QString error = startWithControl(m_framework, m_client, m_control);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(CapronaSession::create(m_client.helper, &m_owner));
        const Vsr::CatalogImporterPrx importer = m_client.platformMaster()->getCatalogImporter();
        m_importerIdentity = importer->ice_getIdentity().name;
        // Two exported entity entries to import back.
        for (const char* uuid : {WebUuid, SwitchUuid}) {
            Vsr::EntityEntryDescriptorPtr descriptor = new Vsr::EntityEntryDescriptor;
            descriptor->entry.uuid = QString::fromLatin1(uuid);
            // A failure here fails initTestCase, and Qt Test then runs none of the test slots.
            QVERIFY(importer->exportData(descriptor, false));
        }
        // The tests compare against both catalogs, so none starts before each holds at least one
        // name.
        QTRY_VERIFY_WITH_TIMEOUT(!topologyNames().isEmpty() && !entityNames().isEmpty(), Wait);
    }

    void cleanupTestCase()
    {
        // There may be no session at this point, for instance when initTestCase stopped before
        // creating it.
        if (session())
            session()->disconnect();
    }

    void seededArchiveInTheTree()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Import"));
        QCOMPARE(child<QTabWidget>(*dialog, "tabWidget")->currentIndex(), 0);
        // Nothing is selected yet, so there is nothing to import.
        QVERIFY(!child<QPushButton>(*dialog, "importPushButton")->isEnabled());
        const QModelIndex archive = archiveRow(*dialog, QStringLiteral("sample-lab"));
        QVERIFY(archive.isValid());

        // Expanding the archive expands its groups.
        auto* tree = child<QTreeView>(*dialog, "topologiesTreeView");
        tree->expand(archive);
        const QAbstractItemModel* model = tree->model();
        QStringList groups;
        for (int row = 0; row < model->rowCount(archive); ++row) {
            groups << model->index(row, 0, archive).data().toString();
            QVERIFY(tree->isExpanded(model->index(row, 0, archive)));
        }
        // The order matters as well as the names: the row 1 used below for the topologies group
        // relies on it.
        QCOMPARE(groups, (QStringList{"Entities", "Topologies"}));

        // Any item of the archive's subtree selects the archive.
        child<QTabWidget>(*dialog, "tabWidget")->setCurrentIndex(1);
        const QModelIndex topologies = model->index(1, 0, archive);
        // The selected row lies two levels below the archive, yet the fields are filled as for the
        // archive itself. The name offered is "Sample lab", not the "sample-lab" of the archive's
        // row.
        selectInTree(*dialog, model->index(0, 0, topologies));
        QCOMPARE(child<QLineEdit>(*dialog, "topologyNameLineEdit")->text(), QStringLiteral("Sample lab"));
        QCOMPARE(child<QSpinBox>(*dialog, "importCountSpinBox")->value(), 1);
        QVERIFY(child<QPushButton>(*dialog, "importPushButton")->isEnabled());
        QVERIFY(child<QPushButton>(*dialog, "customRightsButton")->isEnabled());
    }

    void archiveImports()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        child<QTabWidget>(*dialog, "tabWidget")->setCurrentIndex(1);

        // One copy under the name typed.
        selectInTree(*dialog, archiveRow(*dialog, QStringLiteral("sample-lab")));
        // The name is typed after the selection, because selecting an archive fills this field and
        // would overwrite it.
        child<QLineEdit>(*dialog, "topologyNameLineEdit")->setText(QStringLiteral("Imported lab"));
        QCOMPARE(importAndAnswer(*dialog), QStringLiteral("Success"));
        // The report and the client's catalog are separate, so the new name may turn up some time
        // after the box was answered.
        QTRY_VERIFY_WITH_TIMEOUT(topologyNames().contains(QStringLiteral("Imported lab")), Wait);
        QVERIFY(child<QDialogButtonBox>(*dialog, "buttonBox")->isEnabled());
        QVERIFY(child<QProgressBar>(*dialog, "progressBar")->isHidden());

        // Three copies: the first keeps the archive's default name, the
        // others follow the name field; the bar counts the copies.
        QTRY_VERIFY_WITH_TIMEOUT(child<QTreeView>(*dialog, "topologiesTreeView")->isEnabled(), Wait);
        // The row is looked up again instead of being kept from the first import, since a plain
        // QModelIndex does not survive a change of the model.
        selectInTree(*dialog, archiveRow(*dialog, QStringLiteral("sample-lab")));
        child<QLineEdit>(*dialog, "topologyNameLineEdit")->setText(QStringLiteral("Copy"));
        // The name goes in before the count, because more than one copy locks the field. With
        // "Copy" and 3, the copies become "Sample lab_0", "Copy_1" and "Copy_2".
        child<QSpinBox>(*dialog, "importCountSpinBox")->setValue(3);
        QVERIFY(!child<QLineEdit>(*dialog, "topologyNameLineEdit")->isEnabled());
        QString format;
        QCOMPARE(importAndAnswer(*dialog,
                                 [&] {
                                     child<QPushButton>(*dialog, "importPushButton")->click();
                                     // The format is taken right after the click, while the import
                                     // is under way, because the bar is hidden again once it ends.
                                     // It comes back with its placeholders: %v stands for the
                                     // value and %m for the maximum, so 2 of 3 copies would read
                                     // "Importing topology 2 of 3".
                                     format = child<QProgressBar>(*dialog, "progressBar")->format();
                                 }),
                 QStringLiteral("Success"));
        QCOMPARE(format, QStringLiteral("Importing topology %v of %m"));
        QTRY_VERIFY_WITH_TIMEOUT(topologyNames().contains(QStringLiteral("Sample lab_0"))
                                     && topologyNames().contains(QStringLiteral("Copy_1"))
                                     && topologyNames().contains(QStringLiteral("Copy_2")),
                                 Wait);

        // A refused import is reported as such.
        QTRY_VERIFY_WITH_TIMEOUT(child<QTreeView>(*dialog, "topologiesTreeView")->isEnabled(), Wait);
        selectInTree(*dialog, archiveRow(*dialog, QStringLiteral("sample-lab")));
        // The scripted false is set just before the click, so that this import is the one to
        // receive it.
        m_control->scriptResult(m_importerIdentity, "importData", m_control.marshalled(false));
        QCOMPARE(importAndAnswer(*dialog), QStringLiteral("Error"));
    }

    void entityImports()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto* table = child<QTableView>(*dialog, "entitiesTableView");
        QAbstractItemModel* model = table->model();
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() >= 2, Wait);

        // One entry under a new name.
        table->selectRow(0);
        const QString listed = model->index(0, 0).data().toString();
        // Selecting a single row copies the name from its first column into the field, which stays
        // open for a new one.
        QCOMPARE(child<QLineEdit>(*dialog, "entityNameLineEdit")->text(), listed);
        QVERIFY(child<QLineEdit>(*dialog, "entityNameLineEdit")->isEnabled());
        child<QLineEdit>(*dialog, "entityNameLineEdit")->setText(QStringLiteral("imported-one"));
        QCOMPARE(importAndAnswer(*dialog), QStringLiteral("Success"));
        QTRY_VERIFY_WITH_TIMEOUT(entityNames().contains(QStringLiteral("imported-one")), Wait);

        // Two entries, the first request failing on the way: both replies
        // count, one report, and the dialog is usable again.
        QTRY_VERIFY_WITH_TIMEOUT(table->isEnabled() && model->rowCount() >= 2, Wait);
        table->selectAll();
        QVERIFY(!child<QLineEdit>(*dialog, "entityNameLineEdit")->isEnabled());
        // One exception is scripted for two requests, so one fails and the other goes through.
        m_control->scriptException(m_importerIdentity, "importData", "::Vsr::VsrError", "disk full");
        int reports = 0;
        // A QPointer turns null when its box is deleted. A second box that happened to get the
        // same address would therefore still count as new.
        QList<QPointer<QMessageBox>> seen;
        CpnTest::answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || seen.contains(box))
                return false;
            seen.append(box);
            ++reports;
            // The box is closed from the event loop, after this callback has returned. With the
            // box as context, the call is dropped if the box is gone by then.
            QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
            // Returning false even after answering keeps the watch going for its 3000 ms, so a
            // second report would be counted too.
            return false;
        }, 3000);
        child<QPushButton>(*dialog, "importPushButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(reports >= 1, Wait);
        // This outlasts the 3000 ms watch, so the count below is final and the locals the callback
        // holds by reference are no longer used when the slot ends.
        QTest::qWait(3200);
        QCOMPARE(reports, 1);
        QVERIFY(child<QDialogButtonBox>(*dialog, "buttonBox")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(table->isEnabled(), Wait);
    }

    // The session's end closes the dialog.
    void disconnectionRejects()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        // The spy is connected before the session ends, so a rejection that comes at once is not
        // missed.
        QSignalSpy rejected(dialog.get(), &QDialog::rejected);
        // The session ends when its last holder lets it go.
        session()->disconnect();
        m_client.helper.clear();
        QTRY_COMPARE_WITH_TIMEOUT(rejected.size(), 1, Wait);
    }
};

QTEST_MAIN(TestImportE2e)
#include "tst_importe2e.moc"
