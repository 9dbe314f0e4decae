// The entity catalog's widgets that need no platform: the status marks and
// busy animation of the tree's delegate, the folder paths of the clone
// dialog, and the aligned tool button's double click.
#include <AlignedToolButton.h>
#include <CatalogIconsDelegate.h>
#include <EntityCloneDialog.h>

#include <libvsrclient/FolderEntry.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTimerEvent>
#include <QtTest>

using namespace Cpn;

namespace
{

enum Role
{
    Locked = Qt::UserRole + 11,
    Synchronizing = Qt::UserRole + 15,
    HasLinkedClones = Qt::UserRole + 17,
    IsLinkedClone = Qt::UserRole + 18,
    EntryStatus = Qt::UserRole + 110,
    LiveStatus = Qt::UserRole + 111,
    SavedState = Qt::UserRole + 112
};

VsrClient::FolderEntry* folder(qlonglong id, qlonglong parentId, const QString& name, QObject* owner)
{
    Vsr::FolderPtr data = new Vsr::Folder;
    data->id = id;
    data->parentId = parentId;
    data->name = name;
    return new VsrClient::FolderEntry(data, owner);
}

} // namespace

class TestEntityCatalogWidgets : public QObject
{
    Q_OBJECT

private slots:
    // How many marks a row shows decides how much wider its cell is.
    void theMarksWidenTheCell_data()
    {
        QTest::addColumn<QVariantMap>("roles");
        QTest::addColumn<int>("marks");
        auto roles = [](std::initializer_list<std::pair<int, QVariant>> list) {
            QVariantMap map;
            for (const auto& role : list)
                map.insert(QString::number(role.first), role.second);
            return map;
        };
        QTest::newRow("plain") << roles({}) << 0;
        QTest::newRow("locked without entity") << roles({{Locked, true}}) << 1;
        QTest::newRow("locked with entity") << roles({{Locked, true}, {LiveStatus, 3}}) << 2;
        QTest::newRow("locked hides saved state") << roles({{Locked, true}, {SavedState, true}}) << 1;
        QTest::newRow("saved state") << roles({{SavedState, true}}) << 1;
        QTest::newRow("live status needs the lock") << roles({{LiveStatus, 3}}) << 0;
        QTest::newRow("busy base and clone")
            << roles({{Synchronizing, true}, {HasLinkedClones, true}, {IsLinkedClone, true}}) << 3;
        QTest::newRow("any status counts") << roles({{EntryStatus, 4}}) << 1;
    }
    void theMarksWidenTheCell()
    {
        QFETCH(QVariantMap, roles);
        QFETCH(int, marks);
        QStandardItemModel model(1, 2);
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
            model.setData(model.index(0, 0), it.value(), it.key().toInt());
            model.setData(model.index(0, 1), it.value(), it.key().toInt());
        }
        CatalogIconsDelegate delegate(nullptr);
        QStyledItemDelegate plain;
        QStyleOptionViewItem option;
        option.decorationSize = QSize(16, 16);
        const QModelIndex cell = model.index(0, 0);
        QCOMPARE(delegate.sizeHint(option, cell).width(), plain.sizeHint(option, cell).width() + 16 * marks);
        // Only the name column has marks.
        const QModelIndex other = model.index(0, 1);
        QCOMPARE(delegate.sizeHint(option, other), plain.sizeHint(option, other));
    }

    // A busy row moves through the strip while it is synchronizing, is
    // repainted once more when it stops, and the timer stops with the last
    // row.
    void theBusyAnimationRunsWhileARowIsBusy()
    {
        QStandardItemModel model(2, 1);
        model.setData(model.index(0, 0), true, Synchronizing);
        CatalogIconsDelegate delegate(nullptr);
        QSignalSpy updates(&delegate, &CatalogIconsDelegate::requestUpdate);
        const QPersistentModelIndex row(model.index(0, 0));
        delegate.transactionStarted(row);
        delegate.transactionStarted(row);
        QVERIFY(delegate.isTimerRunning());
        QTRY_VERIFY(updates.size() >= 3);
        QVERIFY(delegate.frameOf(row) >= 3);
        for (const QList<QVariant>& update : qAsConst(updates))
            QCOMPARE(update.first().value<QPersistentModelIndex>(), row);

        model.setData(model.index(0, 0), false, Synchronizing);
        QTRY_VERIFY(!delegate.isTimerRunning());
        QCOMPARE(delegate.frameOf(row), 0);
        const int seen = updates.size();
        QTest::qWait(150);
        QCOMPARE(updates.size(), seen);

        // Stopped by the dock: the row keeps its frame and moves on from it
        // with the next transaction.
        model.setData(model.index(1, 0), true, Synchronizing);
        const QPersistentModelIndex second(model.index(1, 0));
        delegate.transactionStarted(second);
        QTRY_VERIFY(delegate.frameOf(second) >= 2);
        delegate.stopTimer();
        const int kept = delegate.frameOf(second);
        updates.clear();
        QTest::qWait(150);
        QVERIFY(updates.isEmpty());
        QCOMPARE(delegate.frameOf(second), kept);
        delegate.transactionStarted(second);
        QTRY_VERIFY(delegate.frameOf(second) != kept);

        // A row that went away is dropped after one more repaint.
        model.removeRow(1);
        QTRY_VERIFY(!delegate.isTimerRunning());
    }

    // Each of the fifteen frames paints a mark of its own, and the
    // sixteenth tick paints the first again: the busy mark turns.
    void theBusyMarkTurns()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), true, Synchronizing);
        CatalogIconsDelegate delegate(nullptr);
        const QPersistentModelIndex row(model.index(0, 0));
        delegate.transactionStarted(row);
        // Ticks are sent by hand, one frame each.
        delegate.stopTimer();
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 20);
        option.decorationSize = QSize(16, 16);
        const auto paint = [&] {
            QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            delegate.paint(&painter, option, row);
            painter.end();
            return QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        };
        QList<QByteArray> frames;
        for (int tick = 0; tick < 15; ++tick) {
            QCOMPARE(delegate.frameOf(row), tick);
            const QByteArray picture = paint();
            QVERIFY2(!frames.contains(picture), qPrintable(QStringLiteral("frame %1 repeats another").arg(tick)));
            frames.append(picture);
            QTimerEvent event(0);
            QCoreApplication::sendEvent(&delegate, &event);
        }
        QCOMPARE(delegate.frameOf(row), 0);
        QVERIFY(paint() == frames.first());
    }

    // A folder's path names its ancestors; the walk stops at a parent that
    // is not known and at a parent it has already passed.
    void folderPathsSurviveBrokenTrees_data()
    {
        QTest::addColumn<qlonglong>("folderId");
        QTest::addColumn<QString>("path");
        QTest::newRow("top") << qlonglong(1) << QStringLiteral("/A");
        QTest::newRow("nested") << qlonglong(2) << QStringLiteral("/A/B");
        QTest::newRow("missing parent") << qlonglong(3) << QStringLiteral("/C");
        QTest::newRow("cycle") << qlonglong(4) << QStringLiteral("/E/D");
        QTest::newRow("unknown folder") << qlonglong(42) << QStringLiteral("/");
    }
    void folderPathsSurviveBrokenTrees()
    {
        QFETCH(qlonglong, folderId);
        QFETCH(QString, path);
        QObject owner;
        const QHash<qlonglong, VsrClient::FolderEntry*> folders = {
            {1, folder(1, 0, QStringLiteral("A"), &owner)},  {2, folder(2, 1, QStringLiteral("B"), &owner)},
            {3, folder(3, 99, QStringLiteral("C"), &owner)}, {4, folder(4, 5, QStringLiteral("D"), &owner)},
            {5, folder(5, 4, QStringLiteral("E"), &owner)},
        };
        QCOMPARE(EntityCloneDialog::folderPath(folderId, folders), path);
    }

    // A left double click reports once and does not toggle the button a
    // second time; other buttons behave as a press.
    void onlyALeftDoubleClickIsReported()
    {
        AlignedToolButton button(QPixmap(64, 64), QStringLiteral("Domain"));
        button.setCheckable(true);
        button.resize(button.sizeHint());
        button.show();
        const QSize hint = button.sizeHint();
        QCOMPARE(hint.height(), QApplication::fontMetrics().height() + 84);
        QSignalSpy doubles(&button, &AlignedToolButton::doubleClicked);
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        // As the window system delivers one: press, release, double click,
        // release.
        auto doubleClick = [&button](Qt::MouseButton which) {
            const QPoint at = button.rect().center();
            QTest::mouseClick(&button, which, Qt::NoModifier, at);
            QMouseEvent event(QEvent::MouseButtonDblClick, at, button.mapToGlobal(at), which, which, Qt::NoModifier);
            QApplication::sendEvent(&button, &event);
            QTest::mouseRelease(&button, which, Qt::NoModifier, at);
        };
        doubleClick(Qt::LeftButton);
        QCOMPARE(doubles.size(), 1);
        QCOMPARE(clicks.size(), 1);
        QVERIFY(button.isChecked());
        doubleClick(Qt::RightButton);
        QCOMPARE(doubles.size(), 1);
        QVERIFY(button.isChecked());
    }
};

QTEST_MAIN(TestEntityCatalogWidgets)
#include "tst_entitycatalogwidgets.moc"
