// The export panel without a platform: the archive's description (entries,
// linked-clone bases, compression, folders, graphics, a safe archive name),
// the size texts, the compress flags and their check boxes.
#include "CheckBoxDelegate.h"
#include "EntitiesModel.h"
#include "ExportDescriptorBuilder.h"
#include "TopologyExportWidget.h"

#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/TopologyEntry.h>

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace Cpn;

namespace
{

// A catalog held in hashes, and the compress flags as a set of UUIDs.
class TableBuilder : public ExportDescriptorBuilder
{
public:
    // Looked up with value(), so a UUID that a test did not insert comes back as a null handle,
    // the builder's sign that the catalog lacks the entry.
    QHash<QString, Vsr::EntityEntryPtr> entries;
    // Raw pointers that the hash does not own. Each test keeps its folders in unique_ptrs, which
    // must live until build() has returned. An id without an entry, such as 99 in descriptor(),
    // gives a null pointer.
    QHash<qlonglong, VsrClient::FolderEntry*> folders;
    QStringList compressed;

protected:
    Vsr::EntityEntryPtr entryByUuid(const QString& uuid) const override { return entries.value(uuid); }
    VsrClient::FolderEntry* folder(qlonglong id) const override { return folders.value(id); }
    bool isCompressed(const QString& uuid) const override { return compressed.contains(uuid); }
};

// Derives the text fields from the UUID, so that a test can work out the expected values again:
// "d" gives the name "Entry d", the short name "D", the description "about d" and the tag "t-d".
// The object passed in is filled in place and returned, so it keeps its own type, which the type
// ids in descriptor() rely on.
Vsr::EntityEntryPtr entity(Vsr::EntityEntryPtr entry, const char* uuid, qlonglong folder, const char* graphic,
                           bool hasResources = true, const char* path = "local:/")
{
    entry->uuid = QString::fromLatin1(uuid);
    entry->name = QStringLiteral("Entry ") + entry->uuid;
    entry->shortName = entry->uuid.toUpper();
    entry->description = QStringLiteral("about ") + entry->uuid;
    entry->tags = QStringList{QStringLiteral("t-") + entry->uuid};
    entry->parentId = folder;
    entry->graphic = QString::fromLatin1(graphic);
    entry->hasResources = hasResources;
    entry->path = QString::fromLatin1(path);
    return entry;
}

// The base UUID is set through the domain handle, before entity() returns the object as a plain
// entity. Clones made here keep the defaults of entity(): they have resources and lie at
// "local:/".
Vsr::EntityEntryPtr linkedClone(const char* uuid, const char* base, qlonglong folder, const char* graphic)
{
    Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
    domain->linkedBaseUuid = QString::fromLatin1(base);
    return entity(domain, uuid, folder, graphic);
}

// The caller owns the result and hands only the raw pointer to the builder's hash. Name, short
// name and description follow from the id: 20 gives "F20", "f20" and "folder 20".
std::unique_ptr<VsrClient::FolderEntry> folderEntry(qlonglong id, qlonglong parent, const QStringList& tags)
{
    Vsr::FolderPtr data = new Vsr::Folder;
    data->id = id;
    data->parentId = parent;
    data->name = QStringLiteral("F%1").arg(id);
    data->shortName = QStringLiteral("f%1").arg(id);
    data->description = QStringLiteral("folder %1").arg(id);
    data->tags = tags;
    return std::make_unique<VsrClient::FolderEntry>(data, nullptr);
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. The builder tests need no widget; the others find the panel's children by object
// name, so renaming a widget breaks them.
class TestTopologyExport : public QObject
{
    Q_OBJECT

private slots:
    void archiveNames_data()
    {
        // The name alone, and as the middle of an archive name, where a
        // leading dot is harmless.
        QTest::addColumn<QString>("name");
        // The two expected columns differ only for a name with a single leading dot. In the
        // archive name the dot comes after "Topology-7a2b-", so it cannot start the file name.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("inArchive");
        QTest::newRow("plain") << "Web lab" << "Web lab" << "Web lab";
        // Two adjoining dots become one underscore and the slash another, so the four characters
        // of "../x" end as the three of "__x".
        QTest::newRow("parent folder") << "../x" << "__x" << "__x";
        QTest::newRow("separators") << "a\\b/c" << "a_b_c" << "a_b_c";
        QTest::newRow("leading dot") << ".hidden" << "_hidden" << ".hidden";
        // The tab and the line feed are each replaced by one underscore, even at the end of the
        // name; nothing is trimmed.
        QTest::newRow("control character") << "tab\there\n" << "tab_here_" << "tab_here_";
        QTest::newRow("dots inside") << "a..b.c" << "a_b.c" << "a_b.c";
    }

    void archiveNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, inArchive);
        QCOMPARE(ExportDescriptorBuilder::safeFileName(name), file);
        // A fixed local time makes the last part of the archive name predictable: the date and
        // time, padded with zeros, give 20240102-030405.
        const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
        QCOMPARE(ExportDescriptorBuilder::archiveName(QStringLiteral("7a2b"), name, when),
                 QStringLiteral("Topology-7a2b-%1-20240102-030405").arg(inArchive));
    }

    // Builds one topology that covers the special cases together and then checks each part of the
    // descriptor: entries, graphics, the topology record and folders. The order within each list
    // is part of what is compared.
    void descriptor()
    {
        // d and d2 are linked clones of b, which lies in F1; d lies in F2
        // inside F1; t is a template without resources; x names a folder
        // that the catalog does not hold.
        Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
        topology->uuid = QStringLiteral("top");
        topology->name = QStringLiteral("../Lab");
        topology->shortName = QStringLiteral("LAB");
        topology->description = QStringLiteral("the lab");
        topology->path = QStringLiteral("local:/");
        topology->tags = QStringList{QStringLiteral("lab")};
        // The keys are assigned out of order on purpose. The results are expected by ascending
        // key, which gives d, t, e, d2, x and not the order of these lines.
        topology->entities[4] = linkedClone("d2", "b", 0, "g2");
        topology->entities[1] = linkedClone("d", "b", 20, "g1");
        // Having no resources keeps t and its graphic g3 out of the entries and graphics lists,
        // yet its UUID must still stand in the topology record.
        topology->entities[2] = entity(new Vsr::SwitchEntry, "t", 0, "g3", false, "");
        topology->entities[3] = entity(new Vsr::DomainEntry, "e", 0, "g2");
        topology->entities[5] = entity(new Vsr::WireEntry, "x", 99, "");

        TableBuilder builder;
        // The base is only in the catalog and not among the topology's entities, so the builder
        // can reach it only through entryByUuid(), starting from a clone's base UUID.
        builder.entries.insert(QStringLiteral("b"), entity(new Vsr::DomainEntry, "b", 10, "g1"));
        const auto f1 = folderEntry(10, 0, {});
        const auto f2 = folderEntry(20, 10, {QStringLiteral("a"), QStringLiteral("b")});
        builder.folders = {{10, f1.get()}, {20, f2.get()}};
        // Only d is flagged. The base b is expected to be compressed as well, although
        // isCompressed() says no for it, while d2, a clone of the same base, stays uncompressed.
        builder.compressed = QStringList{QStringLiteral("d")};

        const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
        const Vsr::ArchiveDescriptorPtr descriptor = builder.build(topology, QStringLiteral("Lab copy"), when);

        // The archive name uses the topology's own name, "../Lab" made harmless as "__Lab". The
        // new name "Lab copy" passed to build() shows up only in the topology record.
        QCOMPARE(descriptor->name, QStringLiteral("Topology-top-__Lab-20240102-030405"));
        QCOMPARE(descriptor->createdOn, when.toMSecsSinceEpoch());
        // Both clones map to b, but b itself must appear just once in the entries.
        const Korrin::StringStringMap linked{{"d", "b"}, {"d2", "b"}};
        QCOMPARE(descriptor->linkedBaseUuids, linked);

        // Holds only what differs between the entries; the other fields are worked out from the
        // UUID by the same rules as in entity().
        struct Record
        {
            const char* uuid;
            const char* typeId;
            bool compressed;
            qlonglong folder;
        };
        // The base follows its first linked clone, d; x lands at the root.
        const Record records[] = {
            {"d", "::Vsr::DomainEntry", true, 20},   {"e", "::Vsr::DomainEntry", false, 0},
            {"d2", "::Vsr::DomainEntry", false, 0}, {"x", "::Vsr::WireEntry", false, 0},
            {"b", "::Vsr::DomainEntry", true, 10},
        };
        // Compared before the loop because a failed QCOMPARE leaves the function, so records[i]
        // below cannot run past the end of the array.
        QCOMPARE(descriptor->entries.size(), int(std::size(records)));
        for (int i = 0; i < descriptor->entries.size(); ++i) {
            const Vsr::ArchiveEntryRecord& record = descriptor->entries.at(i);
            const Record& expected = records[i];
            const QString uuid = QString::fromLatin1(expected.uuid);
            QCOMPARE(record.uuid, uuid);
            QCOMPARE(record.typeId, QString::fromLatin1(expected.typeId));
            QCOMPARE(record.name, "Entry " + uuid);
            QCOMPARE(record.shortName, uuid.toUpper());
            QCOMPARE(record.description, "about " + uuid);
            QCOMPARE(record.path, QStringLiteral("local:/"));
            QCOMPARE(record.tags, QStringList{"t-" + uuid});
            QCOMPARE(record.parentId, expected.folder);
            QCOMPARE(record.compression,
                     expected.compressed ? Vsr::ArchiveCompressionTarGz : Vsr::ArchiveCompressionNone);
            // The file name is the UUID plus the suffix, such as "d.tar.gz", and stays empty for
            // an uncompressed entry.
            QCOMPARE(record.archiveFile, expected.compressed ? uuid + ".tar.gz" : QString());
        }
        // Each graphic is listed once: g1 serves d and b, g2 serves e and d2. The empty graphic of
        // x adds nothing.
        QCOMPARE(descriptor->graphics, QStringList({"g1", "g2"}));

        QCOMPARE(descriptor->topologies.size(), 1);
        const Vsr::ArchiveTopologyRecord& record = descriptor->topologies.first();
        QCOMPARE(record.name, QStringLiteral("Lab copy"));
        QCOMPARE(record.shortName, QStringLiteral("LAB"));
        QCOMPARE(record.description, QStringLiteral("the lab"));
        QCOMPARE(record.path, QStringLiteral("local:/"));
        QCOMPARE(record.uuid, QStringLiteral("top"));
        QCOMPARE(record.tags, QStringList{"lab"});
        // Unlike the entries, this list includes t. The base b comes last, after the topology's
        // own five entities.
        QCOMPARE(record.entityUuids, QStringList({"d", "t", "e", "d2", "x", "b"}));

        // The walk goes from an entity's folder up through its parents: d gives 20, then 10. The
        // base lies in 10, which is already listed, and the unknown folder 99 of x adds no record.
        QCOMPARE(descriptor->folders.size(), 2);
        QCOMPARE(descriptor->folders.at(0).id, 20LL);
        QCOMPARE(descriptor->folders.at(0).parentId, 10LL);
        QCOMPARE(descriptor->folders.at(0).tags, QStringList({"a", "b"}));
        QCOMPARE(descriptor->folders.at(0).name, QStringLiteral("F20"));
        QCOMPARE(descriptor->folders.at(1).id, 10LL);
        QCOMPARE(descriptor->folders.at(1).parentId, 0LL);
        // A folder without tags is written with one empty string and not with an empty list.
        QCOMPARE(descriptor->folders.at(1).tags, QStringList{QString()});
        QCOMPARE(descriptor->folders.at(1).description, QStringLiteral("folder 10"));
    }

    void folderLoopsEnd()
    {
        // Two folders that name each other as parent: each is listed once.
        Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
        // The entity lies in folder 1, whose parent is 2, whose parent is 1 again. A walk that
        // stopped only at the root would never return from build().
        topology->entities[0] = entity(new Vsr::DomainEntry, "e", 1, "");
        TableBuilder builder;
        const auto f1 = folderEntry(1, 2, {});
        const auto f2 = folderEntry(2, 1, {});
        builder.folders = {{1, f1.get()}, {2, f2.get()}};
        const Vsr::ArchiveDescriptorPtr descriptor = builder.build(topology, QString(), QDateTime::currentDateTime());
        QCOMPARE(descriptor->folders.size(), 2);
    }

    void sizeTexts_data()
    {
        // The column is 64 bits wide because several rows exceed the range of int.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "Error getting size";
        QTest::newRow("negative") << qint64(-5) << "Error getting size";
        QTest::newRow("bytes") << qint64(1023) << "~1023.00 byte(s)";
        QTest::newRow("kilobytes") << qint64(1536) << "~1.50 KB";
        // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays
        // in KB, and 1023.999 is then rounded to 1024.00.
        QTest::newRow("rounded up") << qint64(1048575) << "~1024.00 KB";
        // The cast on the first factor makes the whole product 64-bit; plain int factors would
        // overflow, as 3221225472 is more than 2147483647.
        QTest::newRow("beyond 32 bits") << qint64(3) * 1024 * 1024 * 1024 << "~3.00 GB";
        QTest::newRow("terabytes") << qint64(5) * 1024 * 1024 * 1024 * 1024 << "~5.00 TB";
        // TB is the last unit, so larger sizes only grow the number: 3 * 1024 gives 3072.
        QTest::newRow("no larger unit") << qint64(3) * 1024 * 1024 * 1024 * 1024 * 1024 << "~3072.00 TB";
    }

    // The panel is never shown, so the test asks isHidden(), which reports the widget's own flag;
    // isVisible() would be false throughout.
    void sizeTexts()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        TopologyExportWidget panel;
        auto* label = panel.findChild<QLabel*>(QStringLiteral("archiveSizeLabel"));
        auto* busy = panel.findChild<QProgressBar*>(QStringLiteral("archiveSizeProgressBar"));
        QCOMPARE(label->text(), QStringLiteral("Estimating size..."));
        QVERIFY(!busy->isHidden());
        // The slot is called by name, and invokeMethod returns false if no slot with this name and
        // argument type exists, so a changed signature fails here and not at the text comparison.
        QVERIFY(QMetaObject::invokeMethod(&panel, "_topologySizeSlot", Q_ARG(qint64, size)));
        QCOMPARE(label->text(), text);
        QVERIFY(busy->isHidden());
    }

    // A panel that was given no topology reports the id -1 and must not let the user start an
    // export or edit its name.
    void noTopology()
    {
        TopologyExportWidget panel;
        QCOMPARE(panel.topologyId(), -1LL);
        for (const char* name : {"exportPushButton", "newNameLineEdit", "createTarArchiveCheckBox"})
            QVERIFY2(!panel.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), name);
        QCOMPARE(panel.findChild<QLineEdit*>(QStringLiteral("newNameLineEdit"))->text(), QStringLiteral("N/A"));
        QVERIFY(panel.findChild<QProgressBar*>(QStringLiteral("progressBar"))->isHidden());
    }

    // Follows the flags from the model through the button to the delegate. The steps build on each
    // other: each click or key press starts from the state that the one before left behind.
    void compressFlags()
    {
        Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
        // The keys 7, 2 and 5 give the rows one, two, three. The markup in this UUID also ends up
        // in the entry's name: the cell shows it raw, while the tool tip, which Qt could render as
        // rich text, must hold it escaped.
        data->entities[7] = entity(new Vsr::DomainEntry, "<b>three</b>", 0, "");
        data->entities[2] = entity(new Vsr::DomainEntry, "one", 0, "");
        data->entities[5] = entity(new Vsr::SwitchEntry, "two", 0, "");
        // Declared before the panel, so it is destroyed after the panel whose model was loaded
        // from it.
        VsrClient::TopologyEntry entry(data, QPixmap(), nullptr);

        TopologyExportWidget panel;
        auto* view = panel.findChild<QTableView*>(QStringLiteral("entitiesTableView"));
        auto* model = qobject_cast<EntitiesModel*>(view->model());
        model->reloadEntities(&entry);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Compress"));
        QStringList names;
        for (int row = 0; row < 3; ++row) {
            names << model->index(row, 0).data().toString();
            QCOMPARE(model->index(row, 1).data().toBool(), false);
        }
        QCOMPARE(names, QStringList({"Entry one", "Entry two", "Entry <b>three</b>"}));
        QCOMPARE(model->index(2, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Entry &lt;b&gt;three&lt;/b&gt;"));

        // The button's text names what the next click will do, so it changes along with the flags.
        auto* all = panel.findChild<QPushButton*>(QStringLiteral("compressAllPushButton"));
        QCOMPARE(all->text(), QStringLiteral("Compress all"));
        all->click();
        QCOMPARE(all->text(), QStringLiteral("Don't compress"));
        QVERIFY(model->isCompressed("one") && model->isCompressed("two") && model->isCompressed("<b>three</b>"));
        all->click();
        QCOMPARE(all->text(), QStringLiteral("Compress all"));
        QVERIFY(!model->isCompressed("one") && !model->isCompressed("two"));
        QVERIFY(!model->isCompressed("unknown"));
        // The flag cannot be written through the display role, although reading the cell with that
        // role returns it.
        QVERIFY(!model->setData(model->index(0, 1), true, Qt::DisplayRole));

        // The check box: a click on it toggles, beside it or on the name
        // nothing; Space toggles; a double click leaves the flag.
        panel.resize(500, 400);
        // The cell rectangles and mouse clicks below need a view that has been laid out, so the
        // panel gets a fixed size and is on screen first.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QWidget* viewport = view->viewport();
        const QRect cell = view->visualRect(model->index(0, 1));
        const QRect name = view->visualRect(model->index(0, 0));
        // The delegate works out the box from the option, so the test gets the same rectangle for
        // its clicks as long as it passes the cell's rectangle.
        QStyleOptionViewItem option;
        option.rect = cell;
        const QRect box = CheckBoxDelegate::checkBoxRect(option);
        QVERIFY(cell.contains(box));
        QVERIFY(box.center() != cell.topLeft());

        QTest::mouseClick(viewport, Qt::LeftButton, {}, box.center());
        QVERIFY(model->isCompressed("one"));
        // Two pixels from the cell's left edge is inside the cell but outside the box. The flag is
        // already true, so a wrong toggle would show as false.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(cell.left() + 2, cell.center().y()));
        QVERIFY(model->isCompressed("one"));
        QTest::mouseClick(viewport, Qt::RightButton, {}, box.center());
        QVERIFY(model->isCompressed("one"));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, box.center());
        QVERIFY(model->isCompressed("one"));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, name.center());
        QVERIFY(model->isCompressed("one"));

        // The keyboard acts on the current cell. The flag of "two" was cleared by the second click
        // on the button, so Space must turn it on.
        view->setCurrentIndex(model->index(1, 1));
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(model->isCompressed("two"));
        QTest::keyClick(view, Qt::Key_A);
        QVERIFY(model->isCompressed("two"));
        // The current cell is now the name in the same row, where Space must leave the flag alone.
        view->setCurrentIndex(model->index(1, 0));
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(model->isCompressed("two"));
    }
};

// Supplies a main() with a QApplication, which the widget tests need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTopologyExport)
#include "tst_topologyexport.moc"
