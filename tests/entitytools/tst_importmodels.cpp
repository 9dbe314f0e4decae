// The models of what the platform offers for import, and the per-copy
// editor of a topology import: how folders listed in any order find their
// parent, what each row shows (tool tips escaped), and the copies the
// editor gives back.
#include <ArchiveTreeModel.h>
#include <CustomRightDialog.h>
#include <ImportDialog.h>
#include <ImportEntryModel.h>
#include <ImportableTableModel.h>

#include <QCheckBox>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

using namespace Cpn;

// QVariant has to know the list type before addColumn and QFETCH can carry it through the test
// table. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Vsr::ImportableArchiveList)

namespace
{

// A parentId of 0 puts the folder directly under the Entities group; any other value names the id
// of another folder in the same archive.
Vsr::ArchiveFolderRecord folder(const QString& name, qint64 id, qint64 parentId)
{
    Vsr::ArchiveFolderRecord record;
    record.name = name;
    record.id = id;
    record.parentId = parentId;
    return record;
}

// The parentId of an entry refers to a folder, not to another entry. With 0, or with an id no
// folder record has, the entry lands directly under Entities.
Vsr::ArchiveEntryRecord entity(const QString& name, qint64 folderId)
{
    Vsr::ArchiveEntryRecord record;
    record.typeId = QStringLiteral("::Vsr::DomainEntry");
    record.name = name;
    record.parentId = folderId;
    return record;
}

Vsr::ArchiveTopologyRecord topology(const QString& name)
{
    Vsr::ArchiveTopologyRecord record;
    record.name = name;
    return record;
}

Vsr::ImportableArchivePtr archive(const QString& name, const Vsr::ArchiveFolderRecordList& folders,
                                  const Vsr::ArchiveEntryRecordList& entries,
                                  const Vsr::ArchiveTopologyRecordList& topologies,
                                  Vsr::ImportableKind kind = Vsr::ImportableKindFile)
{
    Vsr::ImportableArchivePtr importable = new Vsr::ImportableArchive;
    // The path follows from the name, so "lab" gives the "lab.vsa" that importableTable expects.
    importable->path = name + QStringLiteral(".vsa");
    importable->size = 2048;
    importable->kind = kind;
    // The descriptor has to be created here, as a bare ImportableArchive has none. The tests use
    // such a bare one as an edge case.
    importable->descriptor = new Vsr::ArchiveDescriptor;
    importable->descriptor->name = name;
    importable->descriptor->folders = folders;
    importable->descriptor->entries = entries;
    importable->descriptor->topologies = topologies;
    return importable;
}

// The subtree under index as "name(child child(...))".
QString tree(const QAbstractItemModel& model, const QModelIndex& index = QModelIndex())
{
    // The function calls itself for each child and joins the results with blanks. The invisible
    // root has no name, so a filled model starts with a bare parenthesis, as in "(a(Entities))",
    // and an empty one gives an empty string. Names are not quoted: "no folder" is one row.
    QStringList children;
    for (int row = 0; row < model.rowCount(index); ++row)
        children << tree(model, model.index(row, 0, index));
    const QString own = index.isValid() ? index.data().toString() : QString();
    return children.isEmpty() ? own : own + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

// The models are filled with records made by the helpers above and read back through the item
// model interface, so no platform or session is needed. One slot drives the per-copy dialog in the
// same way, from options made by hand.
class TestImportModels : public QObject
{
    Q_OBJECT

private slots:
    void archiveTree_data()
    {
        QTest::addColumn<Vsr::ImportableArchiveList>("archives");
        QTest::addColumn<QString>("expected");

        // Folder 2 comes before its parent 1, so attaching folders in a single pass would lose it.
        // Once resolved, the chain runs 1, 2, 3 with vm1 at its end, and vm2, whose folder is 0,
        // follows the folders under Entities.
        QTest::newRow("child folder listed first")
            << Vsr::ImportableArchiveList{archive(
                   "lab", {folder("inner", 2, 1), folder("outer", 1, 0), folder("deepest", 3, 2)},
                   {entity("vm1", 3), entity("vm2", 0)}, {topology("Lab")})}
            << "(lab(Entities(outer(inner(deepest(vm1))) vm2) Topologies(Lab)))";
        // A folder that is its own parent counts as a top folder and keeps its content, unlike the
        // longer loop further down, which is left out.
        QTest::newRow("own id as parent sits under Entities")
            << Vsr::ImportableArchiveList{archive("a", {folder("self", 4, 4)}, {entity("vm", 4)}, {})}
            << "(a(Entities(self(vm))))";
        // Folder ids are unique only within one archive. Both archives use id 1, and a lookup
        // shared between them would put vb under fa.
        QTest::newRow("same ids in two archives")
            << Vsr::ImportableArchiveList{archive("a", {folder("fa", 1, 0)}, {entity("va", 1)}, {}),
                                          archive("b", {folder("fb", 1, 0)}, {entity("vb", 1)}, {})}
            << "(a(Entities(fa(va))) b(Entities(fb(vb))))";
        // The first record with id 1 wins; the later one adds no row and does not rename the
        // first.
        QTest::newRow("second record of an id ignored")
            << Vsr::ImportableArchiveList{archive("a", {folder("first", 1, 0), folder("again", 1, 0)}, {}, {})}
            << "(a(Entities(first)))";
        // Folder 5 names the absent parent 9, so it is not shown, and neither are folder 6 below
        // it and the entity in 6. The entity that names folder 42 is a different case: no record
        // has that id, so it is shown directly under Entities.
        QTest::newRow("missing parent hides the folder and its content")
            << Vsr::ImportableArchiveList{archive("a", {folder("lost", 5, 9), folder("under lost", 6, 5)},
                                                  {entity("hidden", 6), entity("no folder", 42)}, {})}
            << "(a(Entities(no folder)))";
        // Neither folder can be reached from the top, so both are missing. The Entities group is
        // still there, because the archive does list folders.
        QTest::newRow("folders that name each other stay out")
            << Vsr::ImportableArchiveList{archive("a", {folder("x", 1, 2), folder("y", 2, 1)}, {}, {})}
            << "(a(Entities))";
        // A group appears only when it has records to stand for. The archive with empty lists
        // keeps its row without groups, while the one without a descriptor gets no row, so four
        // archives give three rows.
        QTest::newRow("topologies only, entities only, empty, no descriptor")
            << Vsr::ImportableArchiveList{archive("t", {}, {}, {topology("T1"), topology("T2")}),
                                          archive("e", {}, {entity("vm", 0)}, {}), archive("empty", {}, {}, {}),
                                          new Vsr::ImportableArchive}
            << "(t(Topologies(T1 T2)) e(Entities(vm)) empty)";
    }

    void archiveTree()
    {
        QFETCH(Vsr::ImportableArchiveList, archives);
        QFETCH(QString, expected);
        ArchiveTreeModel model;
        model.setArchives(archives);
        QCOMPARE(tree(model), expected);
        // A refill replaces everything.
        model.setArchives(archives);
        QCOMPARE(tree(model), expected);
        model.setArchives({});
        QCOMPARE(model.rowCount(), 0);
    }

    void archiveRows()
    {
        Vsr::ArchiveFolderRecord described = folder("<b>net</b>", 1, 0);
        described.description = QStringLiteral("a & b");
        Vsr::ArchiveEntryRecord shortNamed = entity("long name", 0);
        shortNamed.shortName = QStringLiteral("short");
        ArchiveTreeModel model;
        model.setArchives({archive("<i>tar</i>", {described}, {shortNamed}, {topology("Lab")}, Vsr::ImportableKindOther),
                           archive("plain", {}, {}, {})});

        // These positions rely on the model's order: Entities before Topologies within an archive,
        // and folders before entries within Entities.
        const QModelIndex top = model.index(0, 0);
        const QModelIndex entities = model.index(0, 0, top);
        const QModelIndex folderRow = model.index(0, 0, entities);
        const QModelIndex entityRow = model.index(1, 0, entities);
        const QModelIndex topologyRow = model.index(0, 0, model.index(1, 0, top));

        // Server text never becomes markup.
        QCOMPARE(folderRow.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>Name:&nbsp;</b><i>&lt;b&gt;net&lt;/b&gt;</i><br/><br/>a &amp; b"));
        // The short name takes the place of "long name" when there is one. Without a description
        // the tip ends after the name, with no line breaks behind it.
        QCOMPARE(entityRow.data(Qt::ToolTipRole).toString(), QStringLiteral("<b>Name:&nbsp;</b><i>short</i>"));
        QCOMPARE(topologyRow.data(Qt::ToolTipRole).toString(), QStringLiteral("<b>Name:&nbsp;</b><i>Lab</i>"));
        const QString archiveTip = top.data(Qt::ToolTipRole).toString();
        // The archive's tip is checked for escaping alone. Looking for a raw "<i>" works because
        // this tip, unlike those of the records, has no italics of its own.
        QVERIFY2(archiveTip.contains("&lt;i&gt;tar&lt;/i&gt;") && !archiveTip.contains("<i>"), qPrintable(archiveTip));

        // Bold groups and archives; plain records.
        QVERIFY(top.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(entities.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!folderRow.data(Qt::FontRole).isValid());
        // This row is the Entities group, which stands for no record and so has nothing to give
        // for this role.
        QVERIFY(!model.index(0, 0, top).data(Qt::UserRole + 1).isValid());
        QVERIFY(model.flags(topologyRow) & Qt::ItemIsSelectable);
        QVERIFY(!(model.flags(topologyRow) & Qt::ItemIsEditable));
    }

    void entryModel()
    {
        Vsr::ImportableEntryPtr nested = new Vsr::ImportableEntry;
        nested->path = QStringLiteral("exports/2024/web.vse");
        nested->entry = new Vsr::DomainEntry;
        nested->entry->name = QStringLiteral("web");
        nested->entry->uuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000001");
        // This one is of a derived type and has no entry set, so its path is all the model can
        // show.
        Vsr::ImportableEntryPtr bare = new Vsr::ImportableOvfEntry;
        bare->path = QStringLiteral("appliance.ova");

        ImportEntryModel model({}, nullptr);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setEntries({nested, bare});
        // The whole list arrives in one reset, not as a signal for each row.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 2);
        // The model is a flat table, so a valid parent must report no children.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("web"));
        // The column shows what follows the last slash: "exports/2024/web.vse" becomes "web.vse".
        // The full path stays available under Qt::UserRole + 1.
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("web.vse"));
        // The uuid comes back from the second column too, so a caller need not care which cell was
        // picked.
        QCOMPARE(model.index(0, 1).data(Qt::UserRole).toString(), nested->entry->uuid);
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 1).toString(), nested->path);
        // No entry: no name and no reference; a path without slash whole.
        QVERIFY(!model.index(1, 0).data().isValid());
        QVERIFY(!model.index(1, 0).data(Qt::UserRole).isValid());
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("appliance.ova"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Path"));
    }

    void imageReferences()
    {
        QVERIFY(ImportDialog::isImageReference(QStringLiteral("disk.ova")));
        QVERIFY(ImportDialog::isImageReference(QStringLiteral("disk.ovf")));
        // The extension is compared case-sensitively, so upper case does not count.
        QVERIFY(!ImportDialog::isImageReference(QStringLiteral("disk.OVA")));
        QVERIFY(!ImportDialog::isImageReference(QStringLiteral("6f1c2a10-0000-4000-8000-000000000001")));
    }

    void importableTable()
    {
        ImportableTableModel model({archive("lab", {}, {entity("a", 0), entity("b", 0)}, {topology("T")}),
                                    new Vsr::ImportableArchive},
                                   nullptr);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("lab"));
        // Column 2 counts the entities and column 3 the topologies, here two and one.
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("2"));
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("1"));
        QCOMPARE(model.index(0, 1).data(Qt::UserRole + 1).toString(), QStringLiteral("lab.vsa"));
        // An archive without a descriptor keeps its row here and shows no name, whereas the tree
        // model leaves it out.
        QVERIFY(!model.index(1, 0).data().isValid());
    }

    void customRights()
    {
        Korrin::AccessControlList given;
        given.subject = QStringLiteral("group:operators");
        Vsr::ImportOptions first;
        first.name = QStringLiteral("Lab_0");
        Vsr::ImportOptions second;
        second.name = QStringLiteral("Lab_1");
        // The 0 is there to show that the flags passed in do not decide the box: this copy still
        // comes back with 1 below.
        second.flags = 0;
        second.acls = {given};
        CustomRightDialog dialog({first, second, Vsr::ImportOptions()});
        auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
        auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->currentIndex(), 0);

        // A click shows the copy's page; the keyboard alone does not.
        dialog.show();
        // The click further down needs a window that is on screen and laid out, or the cell's
        // rectangle would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Moving the current index in code stands for moving it with the keyboard.
        table->setCurrentIndex(table->model()->index(2, 0));
        QCOMPARE(pages->currentIndex(), 0);
        // Item views take mouse events on their viewport, and visualRect is given in the
        // viewport's coordinates, so the click goes there and not to the table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
        QCOMPARE(pages->currentIndex(), 1);

        // Names are edited in the table; every box starts checked.
        table->model()->setData(table->model()->index(1, 0), QStringLiteral("Renamed"));
        // Clearing the box on the third page must change the flags of the third copy and leave the
        // others alone.
        pages->widget(2)->findChild<QCheckBox*>()->setChecked(false);
        // The result joins both places of editing: the names from the table and the flags from the
        // pages. The access list of the second copy, which nothing here touched, has to come
        // through as it was given.
        const Vsr::ImportOptionsList copies = dialog.importOptions();
        QCOMPARE(copies.size(), 3);
        QCOMPARE(copies.at(0).name, QStringLiteral("Lab_0"));
        QCOMPARE(copies.at(1).name, QStringLiteral("Renamed"));
        QCOMPARE(copies.at(0).flags, 1);
        QCOMPARE(copies.at(1).flags, 1);
        QCOMPARE(copies.at(2).flags, 0);
        QVERIFY(copies.at(0).acls.isEmpty());
        QCOMPARE(copies.at(1).acls.size(), 1);
        QCOMPARE(copies.at(1).acls.first().subject, given.subject);

        // With no copies there are no pages either, so reading the options must not depend on a
        // current page.
        CustomRightDialog empty({});
        QVERIFY(empty.importOptions().isEmpty());
        QCOMPARE(empty.findChild<QStackedWidget*>()->count(), 0);
    }
};

QTEST_MAIN(TestImportModels)
#include "tst_importmodels.moc"
