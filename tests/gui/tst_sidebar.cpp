// Side-bar kit: forwarding of view events to the virtual operations,
// collapsing rules, focusOnIndex, close-button column, keyboard navigation.

#include "SideBarListWidget.h"
#include "SideBarTreeWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

using namespace Cpn;

namespace {

// One record per forwarded event, in order of arrival. The click handlers leave position as a null
// QPoint; only contextMenu() fills it in.
struct Call
{
    QString what;
    QModelIndex index;
    QPoint position;
};

class TreeBar : public SideBarTreeWidget
{
public:
    TreeBar() : SideBarTreeWidget(nullptr) {}
    QList<Call> calls;
    using SideBarTreeWidget::_collapsedSlot;

protected:
    void clicked(QModelIndex index) override { calls.append({"clicked", index, {}}); }
    void doubleClicked(QModelIndex index) override { calls.append({"doubleClicked", index, {}}); }
    void contextMenu(QModelIndex index, QPoint position) override
    {
        calls.append({"contextMenu", index, position});
    }
};

// The same recorder for the list variant. The using declaration makes _activateViewIndexSlot()
// public here, so activateViewIndex() can call it directly instead of going through a signal.
class ListBar : public SideBarListWidget
{
public:
    ListBar() : SideBarListWidget(nullptr) {}
    QList<Call> calls;
    using SideBarListWidget::_activateViewIndexSlot;

protected:
    void clicked(QModelIndex index) override { calls.append({"clicked", index, {}}); }
    void doubleClicked(QModelIndex index) override { calls.append({"doubleClicked", index, {}}); }
    void contextMenu(QModelIndex index, QPoint position) override
    {
        calls.append({"contextMenu", index, position});
    }
};

class TreeModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Announces a reset without touching the items. beginResetModel() and endResetModel() are
    // protected in the base class, hence the subclass.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
};

// Two top-level items, each with two children, each with one grandchild.
TreeModel *makeTree(QObject *parent, int columns = 1)
{
    // With columns above 1, the top-level items fill column 0 only and the other cells stay empty,
    // which is enough for the header tests. For t = 1 and c = 0 the loops give "child 1.0" holding
    // "leaf 1.0".
    auto *model = new TreeModel(0, columns, parent);
    for (int t = 0; t < 2; ++t) {
        auto *top = new QStandardItem(QStringLiteral("top %1").arg(t));
        for (int c = 0; c < 2; ++c) {
            auto *child = new QStandardItem(QStringLiteral("child %1.%2").arg(t).arg(c));
            child->appendRow(new QStandardItem(QStringLiteral("leaf %1.%2").arg(t).arg(c)));
            top->appendRow(child);
        }
        model->appendRow(top);
    }
    return model;
}

QStandardItemModel *makeList(QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    for (int i = 0; i < 4; ++i)
        model->appendRow(new QStandardItem(QStringLiteral("item %1").arg(i)));
    return model;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for its namesake. Each test builds its own bars and models, so no state passes
// from one to the next.
class TestSideBar : public QObject
{
    Q_OBJECT

private slots:
    void panelLayout();
    void treeView();
    void collapsing_data();
    void collapsing();
    void modelReset();
    void setModelReplacesConnections();
    void focusOnIndex();
    void contextMenuOnEmptySpace();
    void closeButtonColumn_data();
    void closeButtonColumn();
    void treeKeyNavigation();
    void listKeyNavigationAndActivation();
    void activateViewIndex();
};

void TestSideBar::panelLayout()
{
    SideBarSimpleWidget horizontal(Qt::Horizontal, nullptr);
    QVERIFY(qobject_cast<QHBoxLayout *>(horizontal.layout()));
    QCOMPARE(horizontal.layout()->spacing(), 0);
    QCOMPARE(horizontal.layout()->contentsMargins(), QMargins());
    SideBarSimpleWidget vertical(Qt::Vertical, nullptr);
    QVERIFY(qobject_cast<QVBoxLayout *>(vertical.layout()));
    auto *a = new QWidget;
    auto *b = new QWidget;
    // The list order must become the layout order. Sitting in the layout also makes a and b
    // children of vertical, which deletes them; nothing else here does.
    vertical.addWidgets({a, b});
    QCOMPARE(vertical.layout()->indexOf(a), 0);
    QCOMPARE(vertical.layout()->indexOf(b), 1);
}

void TestSideBar::treeView()
{
    TreeBar bar;
    QTreeView *view = bar.view();
    QCOMPARE(view->frameShape(), QFrame::NoFrame);
    QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(!view->rootIsDecorated());
    QVERIFY(view->header()->isHidden());
    // A bar without a model must answer with an invalid index.
    QVERIFY(!bar.currentIndex().isValid());

    bar.setModel(makeTree(&bar));
    bar.resize(300, 300);
    bar.show();
    // The click position comes from visualRect(), which needs a view that is laid out and on
    // screen, so the wait comes before any mouse event.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QModelIndex top = view->model()->index(1, 0);
    const QPoint centre = view->visualRect(top).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QStringList whats;
    // Every record must carry the clicked index, but how many there are is left open, because the
    // double click sends presses and releases of its own.
    for (const Call &call : bar.calls) {
        whats << call.what;
        QCOMPARE(call.index, top);
    }
    QVERIFY(whats.contains(QStringLiteral("clicked")));
    QVERIFY(whats.contains(QStringLiteral("doubleClicked")));
}

void TestSideBar::collapsing_data()
{
    QTest::addColumn<bool>("collapsible");
    QTest::newRow("top level collapsible") << true;
    QTest::newRow("top level not collapsible") << false;
}

void TestSideBar::collapsing()
{
    QFETCH(bool, collapsible);
    TreeBar bar;
    bar.setModel(makeTree(&bar));
    QTreeView *view = bar.view();
    // Expanding before the flag is set gives both data rows the same fully open starting point.
    view->expandAll();
    bar.setTopLevelCollapsible(collapsible);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    const QModelIndex top = view->model()->index(0, 0);
    const QModelIndex child = view->model()->index(0, 0, top);
    // Width 3 serves as a marker: anything above 3 after the collapse shows that the column was
    // sized again.
    view->setColumnWidth(0, 3);
    view->collapse(top);
    // With the flag false the top item must be open again when collapse() returns, so the rule
    // covers calls made in code as well as user clicks. The column is sized again in both cases.
    QCOMPARE(view->isExpanded(top), !collapsible);
    QVERIFY(view->columnWidth(0) > 3);

    view->setColumnWidth(0, 3);
    // The child is one level down, where the flag has no say, so it collapses in both data rows.
    view->collapse(child);
    QVERIFY(!view->isExpanded(child));
    QVERIFY(view->columnWidth(0) > 3);
}

void TestSideBar::modelReset()
{
    TreeBar bar;
    TreeModel *model = makeTree(&bar);
    bar.setModel(model);
    QTreeView *view = bar.view();
    // Both indexes stay usable across the resets below, because reset() leaves the items in place.
    const QModelIndex top = model->index(1, 0);
    const QModelIndex child = model->index(0, 0, top);

    // Flag true: the reset model shows collapsed.
    view->expandAll();
    model->reset();
    QVERIFY(!view->isExpanded(top));

    // Flag false: setting it expands to depth 1 at once, and so does a reset.
    bar.setTopLevelCollapsible(false);
    QVERIFY(view->isExpanded(top));
    QVERIFY(view->isExpanded(child));
    model->reset();
    QVERIFY(view->isExpanded(top));
    QVERIFY(view->isExpanded(child));
    // Depth counts from 0: top 1 is at depth 0 and child 1.0 at depth 1, so both open, while leaf
    // 1.0 at depth 2 does not.
    QVERIFY(!view->isExpanded(model->index(0, 0, child)));

    // A model the bar owns that resets as it goes, as the platform models
    // do: the reset reaches the bar no more.
    struct ResetOnDelete : TreeModel
    {
        using TreeModel::TreeModel;
        // This runs while the bar's base class deletes its children. The derived parts of the bar
        // are already destroyed by then, so a slot reached from here would work on an object that
        // is gone.
        ~ResetOnDelete() override { reset(); }
    };
    auto *owner = new TreeBar;
    owner->setModel(new ResetOnDelete(0, 1, owner));
    // The false flag matters, since it is what makes a delivered reset act on the view. Nothing is
    // checked after the delete: the test passes if it returns without a crash.
    owner->setTopLevelCollapsible(false);
    delete owner;
}

void TestSideBar::setModelReplacesConnections()
{
    TreeBar bar;
    // A false flag makes a delivered reset visible, because the bar answers it by expanding the
    // view.
    bar.setTopLevelCollapsible(false);
    TreeModel *first = makeTree(&bar);
    TreeModel *second = makeTree(&bar);
    bar.setModel(first);
    bar.setModel(second);
    // A reset of the old model no longer reaches the side bar.
    bar.view()->collapseAll();
    // The view shows second with all items closed. Were first still connected, its reset would
    // open the top items of second. The check also shows that collapseAll(), unlike collapse(),
    // closes top items in spite of the flag.
    first->reset();
    QVERIFY(!bar.view()->isExpanded(second->index(0, 0)));
    second->reset();
    QVERIFY(bar.view()->isExpanded(second->index(0, 0)));

    bar.clearModel();
    // The view may end up with no model or with some other one; all that is required is that
    // second is gone.
    QVERIFY(!bar.view()->model() || bar.view()->model() != second);
    bar.view()->setModel(second);  // behind the side bar's back: not connected
    bar.view()->collapseAll();
    // The connections are made by the bar's setModel(), not the view's, so this reset leaves the
    // items closed.
    second->reset();
    QVERIFY(!bar.view()->isExpanded(second->index(0, 0)));
    bar.setModel(nullptr);
}

void TestSideBar::focusOnIndex()
{
    TreeBar bar;
    auto *model = makeTree(&bar);
    bar.setModel(model);
    QTreeView *view = bar.view();
    const QModelIndex top = model->index(1, 0);
    const QModelIndex child = model->index(1, 0, top);
    const QModelIndex leaf = model->index(0, 0, child);

    // Focusing an item does not open the item itself.
    bar.focusOnIndex(top);
    QVERIFY(!view->isExpanded(top));

    // Only the direct parent, child 1.1, is opened. Its own parent stays closed, so the leaf can
    // be selected while it is still out of sight.
    bar.focusOnIndex(leaf, true);
    QVERIFY(view->isExpanded(child));
    QVERIFY(!view->isExpanded(top));
    QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{leaf});
    // Selection and current index are separate: the leaf is selected, yet the bar still reports no
    // current index.
    QVERIFY(!bar.currentIndex().isValid());

    // An invalid index clears the selection.
    bar.focusOnIndex(QModelIndex(), true);
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
}

void TestSideBar::contextMenuOnEmptySpace()
{
    TreeBar tree;
    tree.setModel(makeTree(&tree));
    tree.resize(200, 300);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The tree is collapsed, so just two rows show, and a point 5 pixels above the bottom of the
    // viewport lies below them.
    const QPoint empty(20, tree.view()->viewport()->height() - 5);
    // Emitting the signal directly stands for a right click. The position must arrive unchanged,
    // in viewport coordinates, even when no item lies under it.
    emit tree.view()->customContextMenuRequested(empty);
    QCOMPARE(tree.calls.size(), 1);
    QCOMPARE(tree.calls.at(0).what, QStringLiteral("contextMenu"));
    QVERIFY(!tree.calls.at(0).index.isValid());
    QCOMPARE(tree.calls.at(0).position, empty);

    ListBar list;
    list.setModel(makeList(&list));
    list.resize(200, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QPoint onItem = list.view()->visualRect(list.view()->model()->index(2, 0)).center();
    emit list.view()->customContextMenuRequested(onItem);
    QCOMPARE(list.calls.size(), 1);
    QCOMPARE(list.calls.at(0).index.row(), 2);
    QCOMPARE(list.calls.at(0).position, onItem);
}

void TestSideBar::closeButtonColumn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("stretchLast");
    // The column expected in Stretch mode, or -1 for none.
    QTest::addColumn<int>("stretched");
    // Column 2 is the last, so stretching the last section would widen it; column 1 takes the
    // spare room instead.
    QTest::newRow("last of three") << 3 << 2 << false << 1;
    // Column 0 is not the last, so the last section may go on stretching and no column needs
    // Stretch mode.
    QTest::newRow("first of three") << 3 << 0 << true << -1;
    // There is no neighbour to take the spare room, but last-section stretching must still be off
    // for the column to keep its width.
    QTest::newRow("only column") << 1 << 0 << false << -1;
}

void TestSideBar::closeButtonColumn()
{
    QFETCH(int, columns);
    QFETCH(int, column);
    QFETCH(bool, stretchLast);
    QFETCH(int, stretched);
    TreeBar bar;
    bar.setModel(makeTree(&bar, columns));
    bar.setCloseButtonColumn(column);
    QHeaderView *header = bar.view()->header();
    QCOMPARE(header->stretchLastSection(), stretchLast);
    // For the row "last of three" the expected modes are Interactive, Stretch and Fixed, in that
    // order.
    for (int c = 0; c < columns; ++c) {
        const QHeaderView::ResizeMode expected =
            c == column ? QHeaderView::Fixed
                        : (c == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
        QCOMPARE(header->sectionResizeMode(c), expected);
    }
    QCOMPARE(header->sectionSize(column), 16);
    QVERIFY(bar.view()->viewport()->testAttribute(Qt::WA_Hover));
    // The delegate is recognised by its meta-object name, namespace included, so renaming or
    // moving the class breaks this check.
    QVERIFY(bar.view()->itemDelegate()->inherits("Cpn::CloseButtonDelegate"));
}

void TestSideBar::treeKeyNavigation()
{
    TreeBar bar;
    // Before any model: the navigation keys report an invalid index.
    QTest::keyRelease(bar.view(), Qt::Key_Down);
    QCOMPARE(bar.calls.size(), 1);
    // takeFirst() also empties the list, so the counts below start from zero.
    QVERIFY(!bar.calls.takeFirst().index.isValid());

    bar.setModel(makeTree(&bar));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.view()->setFocus();
    // Down has to start from a known row. Making row 0 current adds no record, as the count of 1
    // after the key shows. Both top items are closed, so the next row is top 1.
    bar.view()->setCurrentIndex(bar.view()->model()->index(0, 0));
    QTest::keyClick(bar.view(), Qt::Key_Down);
    QCOMPARE(bar.calls.size(), 1);
    QCOMPARE(bar.calls.at(0).what, QStringLiteral("clicked"));
    QCOMPARE(bar.calls.at(0).index, bar.view()->model()->index(1, 0));
    // Neither a letter nor Return counts as a navigation key, so the count stays at 1.
    QTest::keyClick(bar.view(), Qt::Key_A);
    QTest::keyClick(bar.view(), Qt::Key_Return);
    QCOMPARE(bar.calls.size(), 1);
}

void TestSideBar::listKeyNavigationAndActivation()
{
    ListBar bar;
    QCOMPARE(bar.view()->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(bar.view()->frameShape(), QFrame::NoFrame);
    bar.setModel(makeList(&bar));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.view()->setFocus();
    bar.view()->setCurrentIndex(bar.view()->model()->index(0, 0));

    // The press moves the current item and the release reports it. Reporting on the press could
    // still give the old row 0 instead of row 1.
    QTest::keyPress(bar.view(), Qt::Key_Down);
    QCOMPARE(bar.calls.size(), 0);
    QTest::keyRelease(bar.view(), Qt::Key_Down);
    QCOMPARE(bar.calls.size(), 1);
    QCOMPARE(bar.calls.at(0).index.row(), 1);

    // Enter activates, which by default is a click on the current item.
    emit bar.view()->activated(bar.view()->model()->index(3, 0));
    QCOMPARE(bar.calls.size(), 2);
    QCOMPARE(bar.calls.at(1).what, QStringLiteral("clicked"));
    // The reported row is the one carried by the signal, 3, although the keys left row 1 current.
    QCOMPARE(bar.calls.at(1).index.row(), 3);
}

void TestSideBar::activateViewIndex()
{
    ListBar bar;
    bar.setModel(makeList(&bar));
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("elsewhere")));
    // This index is valid but belongs to another model. It must be ignored just like the invalid
    // one below: no record and no selection.
    bar._activateViewIndexSlot(other.index(0, 0));
    bar._activateViewIndexSlot(QModelIndex());
    QVERIFY(bar.calls.isEmpty());
    QVERIFY(bar.view()->selectionModel()->selectedIndexes().isEmpty());

    const QModelIndex index = bar.view()->model()->index(2, 0);
    // An accepted index is both selected in the view and reported, exactly once.
    bar._activateViewIndexSlot(index);
    QCOMPARE(bar.view()->selectionModel()->selectedIndexes(), QModelIndexList{index});
    QCOMPARE(bar.calls.size(), 1);
    QCOMPARE(bar.calls.at(0).index, index);
}

// QTEST_MAIN creates the application object that widgets need and runs the slots. The moc include
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestSideBar)
#include "tst_sidebar.moc"
