// TableView (column menu, hiding rules, hover reports), HeaderView and
// CloseButtonDelegate.

#include "CloseButtonDelegate.h"
#include "HeaderView.h"
#include "TableView.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using namespace Cpn;

namespace {

// Rows of three columns; the header of column `unnamed` (if any) is empty.
QStandardItemModel *makeModel(QObject *parent, int rows, int columns, int unnamed = -1)
{
    auto *model = new QStandardItemModel(rows, columns, parent);
    // The default unnamed = -1 matches no column, so all of them get a name.
    for (int c = 0; c < columns; ++c)
        model->setHeaderData(c, Qt::Horizontal,
                             c == unnamed ? QString() : QStringLiteral("Column %1").arg(c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("cell %1,%2 with some text").arg(r).arg(c)));
    return model;
}

QList<QAction *> menuActions(TableView &view)
{
    // With Qt::ActionsContextMenu, Qt builds the context menu from the widget's own actions, so
    // this list is the menu. A position in it equals the column number only while every column has
    // a name.
    return view.horizontalHeader()->actions();
}

} // namespace

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    void headerMenuListsNamedColumns();
    void lastVisibleColumnStays();
    void unnamedColumnCountsToo();
    void draggingToZeroWidthUnchecks();
    void showingResizesToContents();
    void newModelRebuildsTheMenu();
    void headerDoubleClick();
    void hoverTracking();
    void closeMark_data();
    void closeMark();
};

void TestTableView::headerMenuListsNamedColumns()
{
    TableView view;
    // Without a model there is nothing to list, so the header keeps the default policy; the menu
    // policy comes with the first entries.
    QCOMPARE(view.horizontalHeader()->contextMenuPolicy(), Qt::DefaultContextMenu);
    view.setModel(makeModel(&view, 2, 3));
    QVERIFY(qobject_cast<HeaderView *>(view.horizontalHeader()));
    const QList<QAction *> actions = menuActions(view);
    QCOMPARE(actions.size(), 3);
    QCOMPARE(view.horizontalHeader()->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(actions.at(i)->text(), QStringLiteral("Column %1").arg(i));
        QCOMPARE(actions.at(i)->toolTip(), actions.at(i)->text());
        QVERIFY(actions.at(i)->isCheckable() && actions.at(i)->isChecked());
    }
}

void TestTableView::lastVisibleColumnStays()
{
    TableView view;
    view.setModel(makeModel(&view, 2, 3));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QList<QAction *> actions = menuActions(view);
    // trigger() flips a checkable action just as choosing it in the menu does. After two of them
    // only column 2 is left visible.
    actions.at(0)->trigger();
    actions.at(1)->trigger();
    QVERIFY(view.isColumnHidden(0) && view.isColumnHidden(1));
    QVERIFY(!actions.at(0)->isChecked() && !actions.at(1)->isChecked());

    actions.at(2)->trigger();  // refused: its mark comes back
    QVERIFY(actions.at(2)->isChecked());
    QVERIFY(!view.isColumnHidden(2));
    // The rule holds for calls in code too, not only for the menu.
    view.hideColumn(2);
    QVERIFY(!view.isColumnHidden(2));
    QWidget *asWidget = &view;  // the slots replace QTableView's namesakes
    // Looking a slot up by name starts at the object's real class, so the TableView version is
    // found even through a QWidget pointer. A plain call through a QTableView pointer would miss
    // it, as that function is not virtual.
    QMetaObject::invokeMethod(asWidget, "hideColumn", Q_ARG(int, 2));
    QVERIFY(!view.isColumnHidden(2));

    actions.at(0)->trigger();
    QVERIFY(!view.isColumnHidden(0));
    QVERIFY(actions.at(0)->isChecked());
    // Showing a column from code must also update its mark in the menu.
    view.showColumn(1);
    QVERIFY(!view.isColumnHidden(1));
    QVERIFY(actions.at(1)->isChecked());
}

void TestTableView::unnamedColumnCountsToo()
{
    TableView view;
    view.setModel(makeModel(&view, 2, 2, 1));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Column 1 has no name and so no entry; the single action belongs to column 0.
    QCOMPARE(menuActions(view).size(), 1);
    // Allowed, because column 0 is still visible. The count of visible columns takes in those
    // without a menu entry.
    view.hideColumn(1);
    QVERIFY(view.isColumnHidden(1));
    // Only column 0 is visible now: it cannot be hidden.
    menuActions(view).at(0)->trigger();
    QVERIFY(!view.isColumnHidden(0));
    QVERIFY(menuActions(view).at(0)->isChecked());
}

void TestTableView::draggingToZeroWidthUnchecks()
{
    TableView view;
    view.setModel(makeModel(&view, 2, 3));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAction *first = menuActions(view).at(0);
    // A width of 0 counts as hidden for the mark, and any width above 0 as shown again.
    view.horizontalHeader()->resizeSection(0, 0);
    QVERIFY(!first->isChecked());
    view.horizontalHeader()->resizeSection(0, 50);
    QVERIFY(first->isChecked());
    // Two more drags to zero leave one visible column, which the menu keeps.
    view.horizontalHeader()->resizeSection(0, 0);
    view.horizontalHeader()->resizeSection(1, 0);
    // Columns 0 and 1 were never hidden by a call, only dragged to zero, yet they no longer count
    // as visible. Column 2 is therefore the last one and hiding it is refused.
    menuActions(view).at(2)->trigger();
    QVERIFY(!view.isColumnHidden(2));
}

void TestTableView::showingResizesToContents()
{
    TableView view;
    // Stretching or a larger minimum size could change the width of 5 set below, so both are ruled
    // out first.
    view.horizontalHeader()->setStretchLastSection(false);
    view.horizontalHeader()->setMinimumSectionSize(1);
    view.setModel(makeModel(&view, 2, 3));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.hideColumn(0);
    view.hideColumn(2);
    for (int c = 0; c < 3; ++c)
        view.setColumnWidth(c, 5);
    // Only the column being shown is sized to its contents; its visible neighbour keeps its 5
    // pixels.
    view.setColumnHidden(0, false);  // a column after it (1) is visible
    QVERIFY(view.columnWidth(0) > 5);
    QCOMPARE(view.columnWidth(1), 5);

    view.setColumnWidth(0, 5);
    // Column 2 has no column after it, so column 1 is sized along with it. Column 0, set back to 5
    // just above, shows that the effect goes no further.
    view.setColumnHidden(2, false);  // the model's last column: its neighbour too
    QVERIFY(view.columnWidth(2) > 5);
    QVERIFY(view.columnWidth(1) > 5);
    QCOMPARE(view.columnWidth(0), 5);
}

void TestTableView::newModelRebuildsTheMenu()
{
    TableView view;
    view.setModel(makeModel(&view, 1, 3));
    QPointer<QAction> old = menuActions(view).at(0);
    view.setModel(makeModel(&view, 1, 2));
    // No event loop runs in between, so the old actions must be deleted within setModel() itself,
    // not later.
    QVERIFY(old.isNull());
    QCOMPARE(menuActions(view).size(), 2);
    // A model without columns must leave no stale entries behind.
    view.setModel(new QStandardItemModel(&view));
    QVERIFY(menuActions(view).isEmpty());
}

void TestTableView::headerDoubleClick()
{
    TableView view;
    view.setModel(makeModel(&view, 2, 3));
    view.horizontalHeader()->setStretchLastSection(false);
    view.horizontalHeader()->setMinimumSectionSize(1);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QHeaderView *header = view.horizontalHeader();
    auto doubleClickDivider = [&] {
        // Each run starts again from width 20, so the second result does not depend on the first.
        view.setColumnWidth(0, 20);
        // The divider is gripped one pixel inside the right edge: with column 0 starting at 0,
        // that is x = 19.
        const QPoint divider(header->sectionViewportPosition(0) + 20 - 1, header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, divider);
        return view.columnWidth(0);
    };
    QVERIFY(doubleClickDivider() > 20);
    view.disableHeaderDoubleClick();
    // With the double click disabled, the column keeps the 20 pixels it was given.
    QCOMPARE(doubleClickDivider(), 20);
}

void TestTableView::hoverTracking()
{
    TableView view;
    view.setModel(makeModel(&view, 2, 2));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &TableView::cellHovered);
    auto move = [&view](const QPoint &pos) {  // a move without a pressed button
        QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sending the event directly reaches the viewport even without mouse tracking. The zero
        // count below therefore shows that the view itself stays silent until tracking is switched
        // on.
        QApplication::sendEvent(view.viewport(), &event);
    };
    const QPoint cell = view.visualRect(view.model()->index(1, 1)).center();
    // Two rows do not fill a view 300 pixels high, so this point lies under the last one.
    const QPoint below(cell.x(), view.viewport()->height() - 5);

    move(cell);
    QCOMPARE(spy.count(), 0);

    view.setCellHoverTracking(true);
    QVERIFY(view.viewport()->hasMouseTracking());
    move(cell);
    move(cell + QPoint(1, 0));
    move(below);
    // Three moves give two reports. Moving one pixel within the same cell is reported again, while
    // the point below the rows gives none.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), (QList<QVariant>{1, 1}));
    QCOMPARE(spy.at(1), (QList<QVariant>{1, 1}));
}

void TestTableView::closeMark_data()
{
    // The row and column name the cell being painted. The hovered row, 1, and the button column,
    // 2, are fixed in closeMark().
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hiddenByRole");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("hovered row, own column") << 1 << 2 << true << false << true;
    QTest::newRow("other row") << 0 << 2 << true << false << false;
    QTest::newRow("other column") << 1 << 1 << true << false << false;
    QTest::newRow("button disabled") << 1 << 2 << false << false << false;
    QTest::newRow("hidden by role") << 1 << 2 << true << true << false;
}

void TestTableView::closeMark()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, enabled);
    QFETCH(bool, hiddenByRole);
    QFETCH(bool, drawn);

    QStandardItemModel model(2, 3);
    const int hideRole = Qt::UserRole + 1;
    // The role is set on cell (1, 2) alone, the one cell where the mark could appear.
    model.setData(model.index(1, 2), hiddenByRole, hideRole);
    CloseButtonDelegate delegate(2);
    delegate.setHideRole(hideRole);
    delegate.setButtonEnabled(enabled);
    // The hover is reported for column 0, yet the mark is expected in column 2: the row decides,
    // not the column under the mouse.
    delegate.cellHoverTrackingSlot(1, 0);

    QImage image(100, 20, QImage::Format_ARGB32);
    // On a black ground, any light pixel must come from the delegate.
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    delegate.paint(&painter, option, model.index(row, column));
    painter.end();

    int light = 0;
    // Only the right-hand 20 pixels, x from 80 to 99, are searched, since the mark is expected at
    // that end. Each pixel with a grey value above 100 adds one.
    for (int x = 80; x < 100; ++x)
        for (int y = 0; y < 20; ++y)
            light += qGray(image.pixel(x, y)) > 100;
    QCOMPARE(light > 0, drawn);
}

QTEST_MAIN(TestTableView)
#include "tst_tableview.moc"
