// The rows of the topology catalog model on their own, over topology
// entries made from Slice values: what each entry status does to the flags,
// the tool tip and the thumbnail.
#include <TopologyItem.h>

#include <libvsrclient/TopologyEntry.h>

#include <common/entries.h>

#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using Cpn::TopologyItem;

namespace
{

// The entry becomes a child of parent, which deletes it. The angle brackets in the name let the
// tests tell the escaped tool tip from the raw display text.
VsrClient::TopologyEntry* topologyEntry(int status, const QPixmap& screenshot, QObject* parent)
{
    Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
    data->id = 3;
    data->name = QStringLiteral("Lab <1>");
    data->uuid = QStringLiteral("lab-uuid");
    data->path = QStringLiteral("/labs/lab");
    data->status = status;
    return new VsrClient::TopologyEntry(data, screenshot, parent);
}

} // namespace

class tst_GcTopologyItem : public QObject
{
    Q_OBJECT

private slots:
    void statuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("nameFlags");
        QTest::addColumn<QString>("toolTipEnd");
        // 47 is selectable 1 + editable 2 + drag 4 + drop 8 + enabled 32; the rows with another
        // status expect 45, the same without editable.
        QTest::newRow("normal") << 0 << 47 << "<i>Lab &lt;1&gt;</i>";
        QTest::newRow("entities in conflict")
            << 1 << 45 << "\n <b>Problem:</b> Topology contains entity(ies) with UUID conflicts";
        QTest::newRow("in conflict") << 2 << 45 << "\n <b>Problem:</b> Topology has an UUID conflict";
        QTest::newRow("loading error") << 3 << 45 << "\n <b>Problem:</b> Topology has an error to load";
        QTest::newRow("exported") << 4 << 45 << "\n\n <b>Busy</b>";
        QTest::newRow("cloned") << 5 << 45 << "\n\n <b>Busy</b>";
        // A status with no text of its own: the tool tip ends right after the name, but editing is
        // still withheld.
        QTest::newRow("unexpected") << 9 << 45 << "<i>Lab &lt;1&gt;</i>";
    }

    void statuses()
    {
        QFETCH(int, status);
        QFETCH(int, nameFlags);
        QFETCH(QString, toolTipEnd);
        // Declared first and so destroyed last: the entry parented to it outlives the item that
        // refers to it.
        QObject owner;
        QPixmap screenshot(40, 30);
        screenshot.fill(Qt::white);
        TopologyItem item(topologyEntry(status, screenshot, &owner), nullptr, &owner);
        QStandardItemModel cells(1, 5);
        QCOMPARE(int(item.flags(cells.index(0, 0))), nameFlags);
        // Column 2 lacks drag 4 and drop 8, so 47 becomes 35 and 45 becomes 33.
        QCOMPARE(int(item.flags(cells.index(0, 2))), nameFlags - 12);
        QCOMPARE(item.data(0, TopologyItem::StatusRole).toInt(), status);
        QCOMPARE(item.data(3, TopologyItem::UuidRole).toString(), QStringLiteral("lab-uuid"));
        // The tool tip is checked by its end only, so what precedes that stays free; on failure
        // the message prints the whole text.
        QVERIFY2(item.data(2, Qt::ToolTipRole).toString().endsWith(toolTipEnd),
                 qPrintable(item.data(2, Qt::ToolTipRole).toString()));
        QCOMPARE(item.data(0, Qt::DisplayRole).toString(), QStringLiteral("Lab <1>"));
        QVERIFY(!item.isLoaded());
        QVERIFY(!item.isNew());
        QVERIFY(item.connectedUsers().isEmpty());

        // The thumbnail is the screenshot framed in black; whatever the
        // status, composing it never fails.
        const QImage thumbnail = item.data(0, Qt::DecorationRole).value<QIcon>().pixmap(40, 30).toImage();
        // Asked for at the screenshot's own size, so pixels run to (39, 29): the left edge, the
        // corner and the bottom edge are black and the centre keeps the white fill.
        QCOMPARE(thumbnail.size(), QSize(40, 30));
        QCOMPARE(QColor(thumbnail.pixel(0, 15)), QColor(Qt::black));
        QCOMPARE(QColor(thumbnail.pixel(39, 29)), QColor(Qt::black));
        QCOMPARE(QColor(thumbnail.pixel(20, 29)), QColor(Qt::black));
        QCOMPARE(QColor(thumbnail.pixel(20, 15)), QColor(Qt::white));
        // The catalog's screenshot itself is left as it was.
        QCOMPARE(QColor(item.topologyEntry()->screenshot().toImage().pixel(0, 0)), QColor(Qt::white));
    }

    // With no entry the item can still be made and asked: the change slot returns without emitting
    // updated. The spy is connected before the call, or an emission would go unseen.
    void withoutEntryAnnouncesNothing()
    {
        QObject owner;
        TopologyItem item(nullptr, nullptr, &owner);
        QVERIFY(!item.topologyEntry());
        QSignalSpy updated(&item, &TopologyItem::updated);
        item.topologyChangedSlot();
        QCOMPARE(updated.count(), 0);
    }
};

QTEST_MAIN(tst_GcTopologyItem)
#include "tst_gctopologyitem.moc"
