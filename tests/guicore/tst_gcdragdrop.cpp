// The catalog's drag-and-drop format: the 25-byte records, the MIME type a
// drag of the entity catalog model chooses, and the drops the model accepts
// or refuses, over a catalog that talks to no platform (its moves end in
// its "not in cache" messages, which tell what was asked).
#include "EntityCatalogStandIn.h"

#include <CatalogDragRecord.h>
#include <ClientTestSupport.h>
#include <MessageRecorder.h>

#include <QMimeData>
#include <QtTest>

using Cpn::CatalogDragRecord;
using Cpn::EntityCatalogModel;

namespace
{

// Turns spaced hex text into bytes. The spaces and bars are dropped first, so an expected record
// can be written with its fields set apart: 4 bytes of kind, 8 of id, 8 of parent id, 4 of tree
// item id and 1 of flag, 25 in all.
QByteArray fromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', "").replace('|', ""));
}

// Counts the messages that contain the text, not its occurrences. The match is case sensitive:
// "could not move" finds the entry message but not the folder one, which says "Could not move", so
// it suits drops of entries alone.
int countLogged(const QString& text)
{
    int count = 0;
    for (const RecordedMessage& message : MessageRecorder::messages())
        count += message.text.contains(text) ? 1 : 0;
    return count;
}

} // namespace

// Every test function starts from the same small tree, built anew in init(). Drags are checked by
// decoding what mimeData() returns; drops by the result of dropMimeData() together with the
// recorded messages, since a move that was asked for shows only as a "not in cache" message.
class tst_GcDragDrop : public QObject
{
    Q_OBJECT

    // Folders 7 (top level) and 8 (in 7); entries 20 in 8, 21 in 7 with
    // linked clones, 22 in 7.
    QScopedPointer<EntityCatalogStandIn> _catalog;

    // The caller owns the returned data, as with any mimeData() call, so the tests put it in a
    // QScopedPointer.
    QMimeData* drag(const QModelIndexList& indexes) { return _catalog->model->mimeData(indexes); }

private slots:
    void initTestCase() { MessageRecorder::install(); }

    void init()
    {
        _catalog.reset(new EntityCatalogStandIn);
        // Folders come before what they hold: an entry whose folder is not in the tree would be
        // placed under the top folder, and the parent ids checked below would be wrong.
        _catalog->addFolder(7, 0, QStringLiteral("Servers"));
        _catalog->addFolder(8, 7, QStringLiteral("Web"));
        _catalog->addDomain(20, 8, QStringLiteral("debian-web"));
        _catalog->addDomain(21, 7, QStringLiteral("base"), { QStringLiteral("clone-uuid") });
        _catalog->addDomain(22, 7, QStringLiteral("alpine"));
        // Cleared last, so that nothing logged while the catalog was filled is counted by a test.
        MessageRecorder::clear();
    }

    void cleanup() { _catalog.reset(); }

    void recordRoundTrip()
    {
        // A folder with id 7 under the top folder, tree item 12.
        CatalogDragRecord folder;
        folder.kind = 2;
        folder.id = 7;
        folder.treeItemId = 12;
        const QByteArray bytes = CatalogDragRecord::encode({ folder });
        // The numbers are big-endian, with 12 as 00 00 00 0C. The parent id and the flag were not
        // set, so this also pins their defaults, 0 and false.
        QCOMPARE(bytes, fromHex("00 00 00 02 | 00 00 00 00 00 00 00 07 | 00 00 00 00 00 00 00 00 | 00 00 00 0C | 00"));

        CatalogDragRecord entry;
        entry.kind = 3;
        // Eight different bytes show a swapped byte order or an id cut to 32 bits. The -1 and the
        // largest 32-bit value below do the same for the sign and range of the other fields.
        entry.id = Q_INT64_C(0x0102030405060708);
        entry.parentId = -1;
        entry.treeItemId = 0x7fffffff;
        entry.flag = true;
        QList<CatalogDragRecord> decoded;
        // Records follow each other with no count or separator, so these two take 50 bytes and
        // decode() finds their number from the length.
        QVERIFY(CatalogDragRecord::decode(CatalogDragRecord::encode({ folder, entry }), &decoded));
        QCOMPARE(decoded.size(), 2);
        QVERIFY(decoded.at(0) == folder);
        QVERIFY(decoded.at(1) == entry);

        // No bytes means no records, which is a success. The list still holds two records from
        // above, so this also shows that decode() empties it.
        QVERIFY(CatalogDragRecord::decode(QByteArray(), &decoded));
        QVERIFY(decoded.isEmpty());
    }

    void shortRecordRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one byte") << 1;
        QTest::newRow("a record without its flag") << 24;
        // 37 is one whole record of 25 bytes plus 12 of the next. The whole one must not be handed
        // out either.
        QTest::newRow("a record and a half") << 37;
        QTest::newRow("two records and a byte") << 51;
    }

    void shortRecordRefused()
    {
        QFETCH(int, size);
        CatalogDragRecord entry;
        entry.kind = 3;
        entry.id = 20;
        // Three records make 75 bytes, more than the largest size in the table, so left() always
        // cuts inside a record.
        const QByteArray payload = CatalogDragRecord::encode({ entry, entry, entry }).left(size);
        // Starts with one record in the list, so that finding it empty proves a failed decode()
        // clears it.
        QList<CatalogDragRecord> decoded{ entry };
        QVERIFY(!CatalogDragRecord::decode(payload, &decoded));
        QVERIFY(decoded.isEmpty());

        // Dropped, such data asks for nothing.
        QMimeData data;
        data.setData(Cpn::MIME_CATALOG_ENTRY, payload);
        // Row and column -1 are Qt's way to report a drop onto the item itself, here folder 7.
        QVERIFY(!_catalog->model->dropMimeData(&data, Qt::MoveAction, -1, -1, _catalog->indexOf(7)));
        QCOMPARE(countLogged(QStringLiteral("could not move")), 0);
    }

    void mimeTypesInOrder()
    {
        // The order is part of what is checked, not only the names.
        QCOMPARE(_catalog->model->mimeTypes(),
                 QStringList({ QStringLiteral("caprona/catalog-category"), QStringLiteral("caprona/catalog-entry"),
                               QStringLiteral("caprona/catalog-category-selection"),
                               QStringLiteral("caprona/catalog-entry-selection"),
                               QStringLiteral("caprona/catalog-mixed-selection") }));
        QCOMPARE(_catalog->model->supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
    }

    void dragFormat_data()
    {
        QTest::addColumn<QList<qlonglong>>("ids");
        QTest::addColumn<QString>("format");
        QTest::newRow("one folder") << QList<qlonglong>{ 8 } << "caprona/catalog-category";
        QTest::newRow("one entry") << QList<qlonglong>{ 20 } << "caprona/catalog-entry";
        QTest::newRow("two folders") << QList<qlonglong>{ 7, 8 } << "caprona/catalog-category-selection";
        QTest::newRow("three entries") << QList<qlonglong>{ 20, 21, 22 } << "caprona/catalog-entry-selection";
        QTest::newRow("folder and entry") << QList<qlonglong>{ 8, 20 } << "caprona/catalog-mixed-selection";
        // The top folder has no type of its own: the folder's decides.
        QTest::newRow("top folder and folder") << QList<qlonglong>{ 0, 8 } << "caprona/catalog-category-selection";
    }

    void dragFormat()
    {
        QFETCH(QList<qlonglong>, ids);
        QFETCH(QString, format);
        QModelIndexList indexes;
        // Id 0 stands for the top folder, which is reached through top() and not through
        // indexOf().
        for (const qlonglong id : ids)
            indexes.append(id == 0 ? _catalog->top() : _catalog->indexOf(id));
        QScopedPointer<QMimeData> data(drag(indexes));
        // A drag offers exactly one format, so a receiver can tell from the type alone what is
        // being dragged.
        QCOMPARE(data->formats(), QStringList{ format });

        QList<CatalogDragRecord> records;
        QVERIFY(CatalogDragRecord::decode(data->data(format), &records));
        QCOMPARE(records.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            // Records keep the order of the dragged indexes, one for each, which is why both lists
            // can be read with the same i.
            const QModelIndex index = indexes.at(i);
            QCOMPARE(records.at(i).kind, EntityCatalogModel::itemTypeOf(index));
            QCOMPARE(records.at(i).id, ids.at(i));
            QCOMPARE(records.at(i).treeItemId, index.data(Qt::UserRole + 1).toInt());
            // The top folder has no parent. Its invalid parent index gives an empty QVariant,
            // which reads as 0, the same parent id that a folder directly under the top carries.
            QCOMPARE(records.at(i).parentId, index.parent().data(Qt::UserRole + 10).toLongLong());
        }

        QString found;
        QVERIFY(EntityCatalogModel::supportedFormat(data.data(), &found));
        QCOMPARE(found, format);
        QVERIFY(EntityCatalogModel::canDecode(data.data()));
    }

    void folderRecordBytes()
    {
        // The folder directly under the top folder, dragged by its name.
        const QModelIndex servers = _catalog->indexOf(7);
        QScopedPointer<QMimeData> data(drag({ servers }));
        QByteArray expected = fromHex("00 00 00 02 | 00 00 00 00 00 00 00 07 | 00 00 00 00 00 00 00 00");
        // The model hands out the tree item id, so it is read back instead of written as a
        // constant. Appending 4 bytes and a one-byte bool to the 20 above gives the 25 of a
        // record.
        QDataStream(&expected, QIODevice::Append) << qint32(servers.data(Qt::UserRole + 1).toInt()) << false;
        QCOMPARE(data->data(QStringLiteral("caprona/catalog-category")), expected);

        // The folder in it carries its parent's id.
        QScopedPointer<QMimeData> web(drag({ _catalog->indexOf(8) }));
        QList<CatalogDragRecord> records;
        QVERIFY(CatalogDragRecord::decode(web->data(QStringLiteral("caprona/catalog-category")), &records));
        QCOMPARE(records.at(0).parentId, qint64(7));
    }

    void entryFlag_data()
    {
        QTest::addColumn<qlonglong>("id");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("flag");
        QTest::newRow("linked clones, by name") << qlonglong(21) << 0 << false;
        // The column dragged matters, not just the row: entry 21 has linked clones, and its flag
        // is false when dragged by column 0 but true by column 2. Entry 22, without clones, gets
        // true even by column 0.
        QTest::newRow("linked clones, by description") << qlonglong(21) << 2 << true;
        QTest::newRow("no linked clones") << qlonglong(22) << 0 << true;
    }

    void entryFlag()
    {
        QFETCH(qlonglong, id);
        QFETCH(int, column);
        QFETCH(bool, flag);
        QScopedPointer<QMimeData> data(drag({ _catalog->indexOf(id, column) }));
        QList<CatalogDragRecord> records;
        QVERIFY(CatalogDragRecord::decode(data->data(QStringLiteral("caprona/catalog-entry")), &records));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).flag, flag);
        QCOMPARE(records.at(0).parentId, qint64(7));
    }

    void eachTypeIsAccepted_data()
    {
        QTest::addColumn<QString>("format");
        // Taken from the format's own list, so a type added there is tested here without a change.
        for (const QString& format : CatalogDragRecord::mimeTypes())
            QTest::newRow(qPrintable(format)) << format;
    }

    void eachTypeIsAccepted()
    {
        QFETCH(QString, format);
        CatalogDragRecord folder;
        folder.kind = 2;
        folder.id = 8;
        CatalogDragRecord entry;
        entry.kind = 3;
        entry.id = 22;
        entry.parentId = 7;
        QMimeData data;
        // The same folder and entry go out under each type, including those named for one kind.
        // The type makes the drop acceptable; the records decide what is moved.
        data.setData(format, CatalogDragRecord::encode({ folder, entry }));
        QString found;
        QVERIFY(EntityCatalogModel::supportedFormat(&data, &found));
        QCOMPARE(found, format);

        // Onto the top folder: the folder move first, then the entry move,
        // both to the catalog's root.
        QVERIFY(_catalog->model->dropMimeData(&data, Qt::MoveAction, -1, -1, _catalog->top()));
        const QList<RecordedMessage> messages = MessageRecorder::messages();
        int folderMove = -1;
        int entryMove = -1;
        for (int i = 0; i < messages.size(); ++i) {
            if (messages.at(i).text.contains(QStringLiteral("Folder not in cache. Could not move.")))
                folderMove = i;
            if (messages.at(i).text.contains(QStringLiteral("Entity not in cache, could not move")))
                entryMove = i;
        }
        QVERIFY(folderMove >= 0);
        // Both start at -1, so a missing entry move fails here as well as one logged before the
        // folder move.
        QVERIFY(entryMove > folderMove);
    }

    void dropRefused_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("column");
        QTest::addColumn<qlonglong>("onto");
        QTest::addColumn<QString>("format");
        const QString entry = QStringLiteral("caprona/catalog-entry");
        // Each row spoils one thing in an otherwise acceptable drop, which is a move with column
        // -1 onto folder 8 with the entry type.
        QTest::newRow("copy") << int(Qt::CopyAction) << -1 << qlonglong(8) << entry;
        QTest::newRow("between rows, column 1") << int(Qt::MoveAction) << 1 << qlonglong(8) << entry;
        QTest::newRow("onto an entry") << int(Qt::MoveAction) << -1 << qlonglong(22) << entry;
        QTest::newRow("onto no row") << int(Qt::MoveAction) << -1 << qlonglong(-1) << entry;
        QTest::newRow("foreign format") << int(Qt::MoveAction) << -1 << qlonglong(8) << "text/plain";
    }

    void dropRefused()
    {
        QFETCH(int, action);
        QFETCH(int, column);
        QFETCH(qlonglong, onto);
        QFETCH(QString, format);
        CatalogDragRecord entry;
        entry.kind = 3;
        entry.id = 22;
        QMimeData data;
        data.setData(format, CatalogDragRecord::encode({ entry }));
        // An onto of -1 in the table means an invalid index, that is, the empty area of the view.
        const QModelIndex parent = onto == -1 ? QModelIndex() : _catalog->indexOf(onto);
        QVERIFY(!_catalog->model->dropMimeData(&data, Qt::DropAction(action), -1, column, parent));
        QCOMPARE(countLogged(QStringLiteral("could not move")), 0);
    }

    void dropHandled()
    {
        CatalogDragRecord entry;
        entry.kind = 3;
        entry.id = 22;
        QMimeData data;
        data.setData(QStringLiteral("caprona/catalog-entry"), CatalogDragRecord::encode({ entry, entry }));
        // Ignored: accepted, nothing asked.
        QVERIFY(_catalog->model->dropMimeData(&data, Qt::IgnoreAction, -1, 3, QModelIndex()));
        // A move onto no row is refused, so the acceptance above shows that an ignored action is
        // answered before the target is looked at.
        QCOMPARE(countLogged(QStringLiteral("could not move")), 0);
        // Onto a folder's other cell: that folder; the same entry twice is
        // one move.
        QVERIFY(_catalog->model->dropMimeData(&data, Qt::MoveAction, -1, -1, _catalog->indexOf(8, 3)));
        QCOMPARE(countLogged(QStringLiteral("Entity not in cache, could not move")), 1);
    }
};

// The class is declared in this .cpp file, so the moc output is included after it; without that,
// Q_OBJECT would not link.
QTEST_MAIN(tst_GcDragDrop)
#include "tst_gcdragdrop.moc"
