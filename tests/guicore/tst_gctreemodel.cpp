// The tree-model core over items made in the test: index and row rules,
// structural changes, the filter proxy's whole-tree filter and bold matches,
// the completer's names; and the entry item's flags, roles and tool tip over
// catalog entries made in the test.
#include "EntryItem.h"
#include "TreeCompleterModel.h"
#include "TreeModel.h"
#include "TreeModelItem.h"
#include "TreeSortFilterProxyModel.h"

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/TopologyEntry.h>

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Cpn::EntryItem;
using Cpn::TreeCompleterModel;
using Cpn::TreeModel;
using Cpn::TreeModelItem;
using Cpn::TreeSortFilterProxyModel;

namespace
{

// A row of fixed texts; answers a font for every cell, as entry rows do, and
// accepts edits of column 0.
class TextItem : public TreeModelItem
{
public:
    TextItem(const QStringList& texts, int columnCount = 5)
        : TreeModelItem(columnCount)
        , texts(texts)
    {
    }

    // Display text is answered only up to the last given text, the font for every column. The font
    // matters to the proxy, which makes bold the font it gets from the source and adds none when
    // there is none.
    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole && column < texts.count())
            return texts.at(column);
        if (role == Qt::FontRole)
            return QFont();
        return TreeModelItem::data(column, role);
    }

    // Stores the text without emitting itemChanged: the model announces an edit itself when this
    // returns true, so emitting here would announce it twice.
    bool setData(int column, const QVariant& value, int role) override
    {
        if (column != 0 || role != Qt::EditRole)
            return false;
        texts[0] = value.toString();
        return true;
    }

    // Changes a cell without going through the model and reports it with itemChanged, the path by
    // which the parents and then the model hear of it. A column without a text stops at the check,
    // before the list is written.
    void changeText(int column, const QString& text)
    {
        QVERIFY(column < texts.count());
        texts[column] = text;
        Q_EMIT itemChanged(this, column);
    }

    QStringList texts;
};

class TextModel : public TreeModel
{
public:
    explicit TextModel(int columnCount = 5)
    {
        // add() and clear() go through the root, which an invalid index maps to, so it must exist
        // before either is called.
        createRootItem(columnCount);
    }

    TreeModelItem* root() const { return itemFromIndex(QModelIndex()); }

    // Appends a row of texts (name, short name, description, tags, UUID)
    // under parent (the root when null).
    TextItem* add(TreeModelItem* parent, const QStringList& texts, int columnCount = 5)
    {
        // The tree owns the item from here on; the returned pointer is only good until the item is
        // deleted with its branch or by clear().
        auto* item = new TextItem(texts, columnCount);
        appendItem(parent ? parent : root(), item);
        return item;
    }

    void clear()
    {
        // deleteChildren() is called on the root item, not through a row operation of the model,
        // so the reset pair is what tells listeners that the indexes they hold are void.
        beginResetModel();
        root()->deleteChildren();
        endResetModel();
    }
};

// Names of the rows a proxy shows, depth first; those shown in bold in
// column 0 get a "*".
QStringList shownRows(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    // A row is listed before its children, so nesting shows only in the order of the names. A cell
    // without a font gives a default QFont, which is not bold and gets no mark.
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const bool bold = model.data(index, Qt::FontRole).value<QFont>().bold();
        rows << index.data().toString() + (bold ? QStringLiteral("*") : QString());
        rows << shownRows(model, index);
    }
    return rows;
}

Vsr::FolderPtr folderData(qlonglong id, const QString& name)
{
    Vsr::FolderPtr data = new Vsr::Folder;
    data->id = id;
    data->name = name;
    return data;
}

// A topology entry with every text its row shows.
Vsr::TopologyEntryPtr webLabData()
{
    Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
    data->name = QStringLiteral("Web lab");
    data->shortName = QStringLiteral("web");
    data->description = QStringLiteral("two machines");
    data->tags = Korrin::StringList{ QStringLiteral("net"), QStringLiteral("lab") };
    data->uuid = QStringLiteral("7a2b");
    return data;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which runs once per row. The
// tests build their models and entries locally; the one member, _flagsModel, only keeps the model
// behind fakeIndex()'s last index alive.
class tst_GcTreeModel : public QObject
{
    Q_OBJECT

private slots:
    // Indexes: rows and columns are bounded by the parent item, only column
    // 0 has children, the root is the invalid index.
    void indexRules()
    {
        // Below the root, alpha (5 columns) holds wide (7), which holds leaf (5); narrow (2) holds
        // a row of 5. The unequal widths show whose column count sets each limit.
        TextModel model;
        TreeModelItem* root = model.root();
        TextItem* alpha = model.add(nullptr, { "alpha" });
        TextItem* wide = model.add(alpha, { "wide" }, 7);
        TextItem* leaf = model.add(wide, { "leaf" });
        TextItem* narrow = model.add(nullptr, { "narrow" }, 2);
        model.add(narrow, { "under narrow" });

        const QModelIndex alphaIndex = model.index(0, 0);
        QCOMPARE(model.itemFromIndex(alphaIndex), alpha);
        QCOMPARE(model.itemFromIndex(QModelIndex()), root);
        QCOMPARE(model.rowCount(alphaIndex), 1);
        // A parent index in column 1 or beyond has no rows, children or not.
        QCOMPARE(model.rowCount(model.index(0, 1)), 0);
        QCOMPARE(model.rowCount(model.index(0, 4)), 0);
        // The parent's column count bounds the column, not the child's.
        const QModelIndex narrowIndex = model.index(1, 0);
        // The row under narrow has 5 columns, but the parent has 2, so columns 0 and 1 are valid
        // there and 2 is not.
        QCOMPARE(model.columnCount(narrowIndex), 2);
        QVERIFY(model.index(0, 1, narrowIndex).isValid());
        QVERIFY(!model.index(0, 2, narrowIndex).isValid());
        QVERIFY(!model.index(0, 5).isValid());
        // wide has 7 columns, so column 6 is valid for its child row although leaf itself has 5.
        QVERIFY(model.index(0, 6, model.index(0, 0, alphaIndex)).isValid());
        // Out of range.
        QVERIFY(!model.index(-1, 0).isValid());
        QVERIFY(!model.index(0, -1).isValid());
        QVERIFY(!model.index(2, 0).isValid());
        QVERIFY(!model.index(1, 0, alphaIndex).isValid());

        // Parents: column 0 of the parent row; top-level rows have the root.
        QVERIFY(!model.parent(alphaIndex).isValid());
        const QModelIndex wideIndex = model.index(0, 0, alphaIndex);
        const QModelIndex leafInColumn3 = model.index(0, 3, wideIndex);
        QCOMPARE(model.itemFromIndex(leafInColumn3), leaf);
        // The parent index is in column 0 whatever column the child index has, since only column 0
        // has rows below it.
        QCOMPARE(model.parent(leafInColumn3), wideIndex);
        QCOMPARE(model.parent(wideIndex), alphaIndex);
        QVERIFY(!model.parent(QModelIndex()).isValid());

        QCOMPARE(model.indexFromItem(leaf, 2), model.index(0, 2, wideIndex));
        // Here the item's own column count is the limit, unlike in index(): leaf has 5, so 5 is
        // refused although wide has 7, and wide accepts 6 although alpha has 5.
        QVERIFY(!model.indexFromItem(leaf, 5).isValid());
        QVERIFY(model.indexFromItem(wide, 6).isValid());
        QVERIFY(!model.indexFromItem(root, 0).isValid());
        QVERIFY(!model.indexFromItem(nullptr, 0).isValid());

        TextModel other;
        other.add(nullptr, { "elsewhere" });
        QVERIFY(model.ownsIndex(alphaIndex));
        QVERIFY(!model.ownsIndex(other.index(0, 0)));
        // An invalid index stands for the root in itemFromIndex(), yet it carries no model and so
        // counts as not owned.
        QVERIFY(!model.ownsIndex(QModelIndex()));

        // The base item answers the tree roles for every column.
        QCOMPARE(model.data(model.index(0, 3), Qt::UserRole + 1).toInt(), alpha->id());
        QCOMPARE(model.data(model.index(0, 3), Qt::UserRole + 2).toInt(), 0);
        QVERIFY(!model.data(model.index(0, 3), Qt::UserRole + 3).isValid());
        QVERIFY(!model.data(model.index(0, 3), Qt::UserRole + 4).isValid());
        // 33 is enabled 32 + selectable 1: without an override an item can be neither edited nor
        // dragged nor dropped on.
        QCOMPARE(int(model.flags(alphaIndex)), 33);
    }

    // Rows come and go through the model's own operations, with the right
    // notifications; a changed cell anywhere in the tree reaches the views.
    void structuralChanges()
    {
        TextModel model;
        TextItem* folder = model.add(nullptr, { "folder" });
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.appendItem(folder, new TextItem({ "a" }));
        // Three items are inserted as one range: with a at row 0 they take rows 1 to 3 and cause a
        // single notification, making 2 with the one for a.
        model.appendItems(folder, { new TextItem({ "b" }), new TextItem({ "c" }), new TextItem({ "d" }) });
        QCOMPARE(inserted.count(), 2);
        const QModelIndex folderIndex = model.index(0, 0);
        QCOMPARE(inserted.at(1).at(0).toModelIndex(), folderIndex);
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);
        QCOMPARE(inserted.at(1).at(2).toInt(), 3);
        QCOMPARE(model.rowCount(folderIndex), 4);

        auto* c = static_cast<TextItem*>(folder->child(2));
        auto* grandchild = new TextItem({ "c1", "" });
        model.appendItem(c, grandchild);
        // The item is three levels down; the change climbs through c, folder and the root to the
        // model, which turns it into dataChanged for that one cell, first and last index being
        // equal.
        grandchild->changeText(1, QStringLiteral("short"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1, model.index(2, 0, folderIndex)));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), changed.at(0).at(0).toModelIndex());

        // An accepted edit is announced; a refused one is not.
        QVERIFY(model.setData(model.index(0, 0, folderIndex), QStringLiteral("A")));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!model.setData(model.index(0, 1, folderIndex), QStringLiteral("x")));
        QCOMPARE(changed.count(), 2);

        // A taken row leaves with its subtree; its changes no longer reach
        // the model.
        TreeModelItem* taken = model.takeItem(c);
        // takeItem() hands the item to the caller, so the test has to delete it; grandchild still
        // hangs below c, as the child count shows.
        std::unique_ptr<TreeModelItem> owner(taken);
        QCOMPARE(taken, c);
        QCOMPARE(removed.count(), 1);
        // Argument 1 of rowsRemoved is the first row: c was at 2, and d moves up from 3 into its
        // place.
        QCOMPARE(removed.at(0).at(1).toInt(), 2);
        QVERIFY(!c->parentItem());
        QCOMPARE(c->childCount(), 1);
        QCOMPARE(model.rowCount(folderIndex), 3);
        QCOMPARE(model.index(2, 0, folderIndex).data().toString(), QStringLiteral("d"));
        grandchild->changeText(1, QStringLiteral("again"));
        c->changeText(0, QStringLiteral("gone"));
        QCOMPARE(changed.count(), 2);

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
    }

    // Item ids come from one counter for every item of every model.
    void itemIds()
    {
        // Both models are built before a: each creates a root item, and a root made between a and
        // b would take the number expected for b.
        TextModel first;
        TextModel second;
        TextItem* a = first.add(nullptr, { "a" });
        TextItem* b = second.add(nullptr, { "b" });
        TreeModelItem standalone(1);
        QCOMPARE(b->id(), a->id() + 1);
        QCOMPARE(standalone.id(), b->id() + 1);
    }

    // The children list: appending to oneself does nothing, a re-parented
    // child reports to its new parent only, out-of-range rows give null.
    void itemChildren()
    {
        TreeModelItem parent(2);
        TreeModelItem other(2);
        auto* child = new TextItem({ "child" });
        // An item without a parent answers row 0, not -1; -1 is kept for a parent that does not
        // list the item.
        QCOMPARE(child->row(), 0);
        parent.appendChild(child);
        parent.appendChild(&parent);
        QCOMPARE(parent.childCount(), 1);
        QVERIFY(!parent.parentItem());
        QCOMPARE(parent.child(0), child);
        QVERIFY(!parent.child(-1));
        QVERIFY(!parent.child(1));

        QSignalSpy parentHeard(&parent, &TreeModelItem::itemChanged);
        QSignalSpy otherHeard(&other, &TreeModelItem::itemChanged);
        child->changeText(0, QStringLiteral("one"));
        QCOMPARE(parentHeard.count(), 1);
        // The parent passes on the signal with the child as its argument, so a listener learns
        // which item changed rather than which one relayed it.
        QCOMPARE(parentHeard.at(0).at(0).value<TreeModelItem*>(), child);

        // Moved by its new parent (taken first, as the models do).
        other.appendChild(parent.takeChild(0));
        QCOMPARE(parent.childCount(), 0);
        QCOMPARE(child->parentItem(), &other);
        child->changeText(0, QStringLiteral("two"));
        QCOMPARE(parentHeard.count(), 1);
        QCOMPARE(otherHeard.count(), 1);

        // A parent that does not list the item gives row -1.
        TextItem stray({ "stray" });
        // Sets the back pointer alone; other's child list is not touched, so the two disagree.
        stray.setParentItem(&other);
        QCOMPARE(stray.row(), -1);
        // An item cannot be its own parent: the call is ignored and the earlier parent stays. A
        // loop would leave a walk up to the root without an end.
        stray.setParentItem(&stray);
        QCOMPARE(stray.parentItem(), &other);
        stray.setParentItem(nullptr);
    }

    void rowsAfterTakes_data()
    {
        // Each number in takes is the row at the moment of that take, after the earlier ones have
        // closed up.
        QTest::addColumn<QList<int>>("takes");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first") << QList<int>{ 0 } << QStringList{ "b", "c", "d", "e", "f" };
        QTest::newRow("last") << QList<int>{ 5 } << QStringList{ "a", "b", "c", "d", "e" };
        // Row 2 is c; a, b, d, e, f are left, so row 4 is then f.
        QTest::newRow("middle, then the new last") << QList<int>{ 2, 4 } << QStringList{ "a", "b", "d", "e" };
        QTest::newRow("from the front, one by one") << QList<int>{ 0, 1, 2 } << QStringList{ "b", "d", "f" };
        QTest::newRow("all") << QList<int>{ 5, 0, 3, 0, 1, 0 } << QStringList{};
    }

    // Rows stay right after children are taken and moved to another parent,
    // for the children left and for the moved ones.
    void rowsAfterTakes()
    {
        QFETCH(QList<int>, takes);
        QFETCH(QStringList, left);
        TreeModelItem parent(1);
        TreeModelItem other(1);
        for (const char* text : { "a", "b", "c", "d", "e", "f" })
            parent.appendChild(new TextItem({ QString::fromLatin1(text) }));
        QStringList moved;
        for (int row : takes) {
            TreeModelItem* taken = parent.takeChild(row);
            // Free of a parent, the item answers 0 whatever row it came from, for example 5 for f.
            QCOMPARE(taken->row(), 0);
            moved.append(taken->data(0, Qt::DisplayRole).toString());
            other.appendChild(taken);
        }
        QStringList texts;
        for (int i = 0; i < parent.childCount(); ++i) {
            texts.append(parent.child(i)->data(0, Qt::DisplayRole).toString());
            // row() must agree with the place in the list after the gaps have closed: with c
            // taken, d answers 2 and no longer 3.
            QCOMPARE(parent.child(i)->row(), i);
        }
        QCOMPARE(texts, left);
        for (int i = 0; i < other.childCount(); ++i) {
            QCOMPARE(other.child(i)->data(0, Qt::DisplayRole).toString(), moved.at(i));
            QCOMPARE(other.child(i)->row(), i);
        }
    }

    void filter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("filterColumns");
        QTest::addColumn<QStringList>("shown");

        // Columns 0 and 3 searched anywhere, column 4 by prefix (always
        // case-sensitive).
        QTest::newRow("prefix in column 4, case-insensitive")
            << "one" << false << true << QStringList{ "Alpha", "Gamma", "Delta*", "zeta ONE*" };
        // Only Delta has the tag; Gamma and Alpha stay as its ancestors and so are not bold.
        QTest::newRow("tag") << "lab" << false << true << QStringList{ "Alpha", "Gamma", "Delta*" };
        QTest::newRow("folder matching by itself keeps its rows only if they match")
            << "gamma" << false << true << QStringList{ "Alpha", "Gamma*" };
        // An empty pattern lets every row through but counts as no match, so nothing is bold.
        QTest::newRow("empty filter") << "" << false << true
                                      << QStringList{ "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "zeta ONE" };
        QTest::newRow("no match") << "nowhere" << false << true << QStringList{};
        QTest::newRow("column 4 is not searched anywhere") << "abc" << false << true << QStringList{};
        // Without filter columns, the filter key column alone.
        QTest::newRow("key column, case-sensitive")
            << "e" << true << false << QStringList{ "Alpha", "Beta*", "Gamma", "Delta*", "zeta ONE*" };
        QTest::newRow("key column ignores tags") << "lab" << false << false << QStringList{};
    }

    // A row stays when it or a descendant matches; only rows matching by
    // themselves are bold.
    void filter()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, filterColumns);
        QFETCH(QStringList, shown);

        TextModel model;
        TextItem* alpha = model.add(nullptr, { "Alpha", "", "", "", "" });
        // For the pattern one, xyz-one contains it but does not start with it, so this row is
        // dropped while its sibling branch stays.
        model.add(alpha, { "Beta", "", "", "", "xyz-one" });
        TextItem* gamma = model.add(alpha, { "Gamma", "", "", "", "" });
        model.add(gamma, { "Delta", "", "", "net, lab", "one-abc" });
        // Starts with One, not one: column 4 compares case even when the proxy does not, so the
        // pattern one leaves this row out.
        model.add(nullptr, { "Epsilon", "", "", "", "One-two" });
        model.add(nullptr, { "zeta ONE", "", "", "", "" });

        TreeSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // With the pattern e this decides about Epsilon: its only E is a capital, so the
        // case-sensitive row of the table leaves it out.
        proxy.setFilterCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        proxy.setFilterKeyColumn(0);
        if (filterColumns) {
            proxy.setFilterColumns({ 0, 3 });
            // Column 4 joins columns 0 and 3 with its own way of matching; with no filter columns
            // given, the key column set above is what gets searched.
            proxy.addFilterColumn(4, TreeSortFilterProxyModel::StartsWithMatch);
        }
        proxy.setFilterFixedString(pattern);
        QCOMPARE(shownRows(proxy), shown);

        // Bold covers every column of a matching row.
        for (int row = 0; row < proxy.rowCount(); ++row) {
            // The rows checked are the top-level ones. With the pattern one, only column 0 of zeta
            // ONE matches, yet the font of column 3 has to be bold as well.
            const bool bold = proxy.index(row, 0).data(Qt::FontRole).value<QFont>().bold();
            QCOMPARE(proxy.index(row, 3).data(Qt::FontRole).value<QFont>().bold(), bold);
        }
    }

    // Without a font from the source there is nothing to make bold.
    void filterWithoutFont()
    {
        TextModel model(1);
        auto* item = new TreeModelItem(1);
        model.appendItem(model.root(), item);
        TreeSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // Matching on the id role gives this textless item something to match, with its own id as
        // the pattern. The row is a match, so a missing font is the only reason for the empty
        // answer.
        proxy.setFilterRole(Qt::UserRole + 1);
        proxy.setFilterFixedString(QString::number(item->id()));
        QCOMPARE(proxy.rowCount(), 1);
        QVERIFY(!proxy.index(0, 0).data(Qt::FontRole).isValid());
    }

    // Only listed columns stay selectable; none listed, all are.
    void selectableColumns()
    {
        TextModel model;
        model.add(nullptr, { "row" });
        TreeSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QVERIFY(proxy.flags(proxy.index(0, 2)) & Qt::ItemIsSelectable);
        proxy.addSelectableColumn(0);
        proxy.addSelectableColumn(3);
        QVERIFY(proxy.flags(proxy.index(0, 0)) & Qt::ItemIsSelectable);
        QVERIFY(proxy.flags(proxy.index(0, 3)) & Qt::ItemIsSelectable);
        QVERIFY(!(proxy.flags(proxy.index(0, 2)) & Qt::ItemIsSelectable));
        // An unlisted column loses the selectable flag alone and stays enabled.
        QVERIFY(proxy.flags(proxy.index(0, 2)) & Qt::ItemIsEnabled);
    }

    // A source index to bring into view arrives as the proxy's index.
    void focusOnItem()
    {
        TextModel model;
        model.add(nullptr, { "hidden" });
        TextItem* shown = model.add(nullptr, { "shown" });
        TreeSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setFilterKeyColumn(0);
        proxy.setFilterFixedString(QStringLiteral("shown"));
        QSignalSpy focus(&proxy, &TreeSortFilterProxyModel::focusOnItem);
        // The item is row 1 in the source and row 0 in the proxy, since the other row is filtered
        // out. The second argument is passed on unchanged.
        proxy.focusOnItemSlot(model.indexFromItem(shown, 0), true);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toModelIndex(), proxy.index(0, 0));
        QCOMPARE(focus.at(0).at(1).toBool(), true);
    }

    // Names and tags below the first top-level row, depth first, without
    // duplicates; kept while the source is empty.
    void completer()
    {
        TextModel model;
        TreeCompleterModel completer(&model);
        QCOMPARE(completer.rowCount(), 0);

        TextItem* top = model.add(nullptr, { "top", "", "", "never" });
        TextItem* folder = model.add(top, { "folder", "", "", "" });
        model.add(folder, { "web", "", "", "net, lab" });
        model.add(top, { "lab", "", "", "web,db" });
        model.add(nullptr, { "second top", "", "", "" });
        // The empty tag text of folder still yields one empty entry. Tags are split at the comma
        // without trimming, so " lab" keeps its space and differs from the row named lab; the tag
        // web repeats a row name and is dropped.
        const QStringList expected{ "folder", "", "web", "net", " lab", "lab", "db" };
        QCOMPARE(completer.rowCount(), expected.count());
        QStringList names;
        for (int row = 0; row < completer.rowCount(QModelIndex()); ++row)
            names << completer.data(completer.index(row, 0)).toString();
        QCOMPARE(names, expected);
        QCOMPARE(completer.columnCount(), 1);
        QVERIFY(!completer.data(completer.index(2, 0), Qt::EditRole).isValid());
        QVERIFY(!completer.data(completer.index(expected.count(), 0)).isValid());
        // The names are kept apart from the list that stringList() returns, so callers must read
        // them through data() with the display role.
        QVERIFY(completer.stringList().isEmpty());

        // A changed cell makes the list stale.
        folder->changeText(0, QStringLiteral("renamed"));
        QCOMPARE(completer.data(completer.index(0, 0)).toString(), QStringLiteral("renamed"));

        // A reset to no rows keeps the names it had.
        model.clear();
        // An empty source does not cause a rebuild, so all 7 names stay, the renamed one included.
        QCOMPARE(completer.rowCount(), expected.count());
        QCOMPARE(completer.data(completer.index(0, 0)).toString(), QStringLiteral("renamed"));

        // A flat model lists nothing.
        model.add(nullptr, { "flat", "", "", "tag" });
        model.add(nullptr, { "flat too", "", "", "tag" });
        // The source has rows again, so the old names are given up; the first top-level row has no
        // children and nothing takes their place.
        QCOMPARE(completer.rowCount(), 0);
    }

    void entryFlags_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("flags");

        // 47 is selectable 1 + editable 2 + drag 4 + drop 8 + enabled 32. A lock removes editable
        // (45), column 2 lacks drag and drop (35), and both together leave 33.
        QTest::newRow("column 0") << false << 0 << 0 << 47;
        QTest::newRow("column 0 locked") << true << 0 << 0 << 45;
        QTest::newRow("column 2") << false << 0 << 2 << 35;
        QTest::newRow("column 2 locked") << true << 0 << 2 << 33;
        // While synchronizing, even an unlocked name drops to enabled and selectable, 33; after a
        // failure, status 2, it is back at 47.
        QTest::newRow("column 0 synchronizing") << false << 1 << 0 << 33;
        QTest::newRow("column 3 synchronizing") << false << 1 << 3 << 33;
        QTest::newRow("column 0 failed") << false << 2 << 0 << 47;
    }

    // Flags, font and colour follow the lock and the synchronization.
    void entryFlags()
    {
        QFETCH(bool, locked);
        QFETCH(int, status);
        QFETCH(int, column);
        QFETCH(int, flags);

        Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
        data->id = 7;
        data->name = QStringLiteral("lab");
        VsrClient::TopologyEntry entry(data, QPixmap(), nullptr);
        entry.setLocked(locked);
        entry.setSynchronizationStatus(VsrClient::SynchronizationStatus(status));
        EntryItem item(&entry);
        QCOMPARE(int(item.flags(fakeIndex(column))), flags);

        const QFont font = item.data(column, Qt::FontRole).value<QFont>();
        // Status 1 and 2 look alike, italic and light gray, though only 1 restricts the flags. At
        // 0 there is no foreground at all, which leaves the colour to the view.
        QCOMPARE(font.italic(), status != 0);
        QCOMPARE(font.bold(), false);
        const QVariant foreground = item.data(column, Qt::ForegroundRole);
        QCOMPARE(foreground.isValid(), status != 0);
        if (status != 0)
            QCOMPARE(foreground.value<QBrush>().color(), QColor(Qt::lightGray));
        QCOMPARE(item.data(column, EntryItem::SynchronizationStatusRole).toInt(), status);
        QCOMPARE(item.data(column, EntryItem::SynchronizingRole).toBool(), status == 1);
        QCOMPARE(item.data(column, EntryItem::LockedRole).toBool(), locked);
    }

    // The state roles of each kind of catalog item.
    void entryRoles()
    {
        VsrClient::FolderEntry folder(folderData(3, QStringLiteral("Network")), nullptr);
        EntryItem folderItem(&folder);
        QCOMPARE(folderItem.data(2, EntryItem::EntryIdRole).toLongLong(), 3LL);
        QCOMPARE(folderItem.data(0, EntryItem::KnownKindRole).toBool(), true);
        // A folder has none of these states and must answer a valid false: comparing with
        // QVariant(false) would fail on an empty QVariant.
        for (int role : { int(EntryItem::LockedRole), int(EntryItem::SavedStateRole),
                          int(EntryItem::EntityRecordFlagRole), int(EntryItem::LinkedClonesRole),
                          int(EntryItem::LinkedCloneRole) })
            QCOMPARE(folderItem.data(0, role), QVariant(false));
        QCOMPARE(folderItem.data(4, Qt::DisplayRole).toString(), QString());
        QCOMPARE(folderItem.entryUuid(), QString());

        Vsr::DomainEntryPtr base = new Vsr::DomainEntry;
        base->id = 11;
        base->uuid = QStringLiteral("base-uuid");
        base->hasSaveState = true;
        base->linkedCloneDisabled = true;
        // One linked domain makes this entry a base with clones; being a clone itself depends on
        // linkedBaseUuid, which is unset here and set in the second entry.
        base->linkedDomains.append(QStringLiteral("clone-uuid"));
        VsrClient::DomainEntry baseEntry(base, nullptr);
        EntryItem baseItem(&baseEntry);
        QCOMPARE(baseItem.data(1, EntryItem::KnownKindRole).toBool(), true);
        QCOMPARE(baseItem.data(1, EntryItem::SavedStateRole).toBool(), true);
        QCOMPARE(baseItem.data(1, EntryItem::EntityRecordFlagRole).toBool(), true);
        QCOMPARE(baseItem.data(1, EntryItem::LinkedClonesRole).toBool(), true);
        QCOMPARE(baseItem.data(1, EntryItem::LinkedCloneRole).toBool(), false);
        QCOMPARE(baseItem.data(4, Qt::DisplayRole).toString(), QStringLiteral("base-uuid"));
        // The UUID is shown but has no edit value.
        QVERIFY(!baseItem.data(4, Qt::EditRole).isValid());

        Vsr::DomainEntryPtr clone = new Vsr::DomainEntry;
        clone->linkedBaseUuid = QStringLiteral("base-uuid");
        VsrClient::DomainEntry cloneEntry(clone, nullptr);
        EntryItem cloneItem(&cloneEntry);
        QCOMPARE(cloneItem.data(0, EntryItem::LinkedCloneRole).toBool(), true);
        QCOMPARE(cloneItem.data(0, EntryItem::LinkedClonesRole).toBool(), false);
        QCOMPARE(cloneItem.data(0, EntryItem::SavedStateRole).toBool(), false);

        // An entity entry of a kind the record does not specialise.
        VsrClient::EntityEntry generic(new Vsr::EntityEntry, nullptr);
        EntryItem genericItem(&generic);
        // Being an entity entry is not enough: the plain record gives no known kind, while the
        // domain entry above does.
        QCOMPARE(genericItem.data(0, EntryItem::KnownKindRole).toBool(), false);

        // Cells and their roles.
        VsrClient::TopologyEntry topology(webLabData(), QPixmap(), nullptr);
        EntryItem topologyItem(&topology);
        QCOMPARE(topologyItem.columnCount(), 5);
        const QStringList texts{ "Web lab", "web", "two machines", "net, lab" };
        for (int column = 0; column < texts.count(); ++column) {
            QCOMPARE(topologyItem.data(column, Qt::DisplayRole).toString(), texts.at(column));
            QCOMPARE(topologyItem.data(column, Qt::EditRole).toString(), texts.at(column));
        }
        QCOMPARE(topologyItem.data(4, Qt::DisplayRole).toString(), QStringLiteral("7a2b"));
        QVERIFY(!topologyItem.data(5, Qt::DisplayRole).isValid());
        QVERIFY(topologyItem.data(0, Qt::DecorationRole).canConvert<QIcon>());
        QVERIFY(!topologyItem.data(1, Qt::DecorationRole).isValid());
        QCOMPARE(topologyItem.data(3, Qt::ToolTipRole).toString(), topologyItem.toolTip());
        // The base item answers this role with its id; an entry item leaves it empty.
        QVERIFY(!topologyItem.data(0, Qt::UserRole + 1).isValid());
        QVERIFY(!topologyItem.data(0, Qt::UserRole + 19).isValid());
        QCOMPARE(topologyItem.data(0, EntryItem::KnownKindRole).toBool(), true);
    }

    void toolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("toolTip");

        QTest::newRow("name alone") << "Web lab" << "" << "" << QStringList()
                                    << "<b>Name:&nbsp;</b><i>Web lab</i>";
        QTest::newRow("short name first") << "Web lab" << "web" << "" << QStringList()
                                          << "<b>Name:&nbsp;</b><i>web</i>";
        QTest::newRow("description and tags")
            << "Web lab" << "" << "two machines" << QStringList{ "net", "lab" }
            << "<b>Name:&nbsp;</b><i>Web lab</i><br/><b>Description:&nbsp;</b><i>two machines</i>"
               "<br/><b>Tags:&nbsp;</b><i>net, lab</i>";
        // An empty field drops its whole line, label and break included, so the tags follow the
        // name directly.
        QTest::newRow("tags without description")
            << "Web lab" << "" << "" << QStringList{ "net" }
            << "<b>Name:&nbsp;</b><i>Web lab</i><br/><b>Tags:&nbsp;</b><i>net</i>";
        // The text of each field is escaped on its way into the markup, while the labels and
        // breaks around it are not. Otherwise an angle bracket in a name could start a tag and
        // part of the text would not be shown.
        QTest::newRow("escaped") << "<script>&\"x\"" << "" << "a<b>" << QStringList{ "<i>" }
                                 << "<b>Name:&nbsp;</b><i>&lt;script&gt;&amp;&quot;x&quot;</i>"
                                    "<br/><b>Description:&nbsp;</b><i>a&lt;b&gt;</i>"
                                    "<br/><b>Tags:&nbsp;</b><i>&lt;i&gt;</i>";
    }

    void toolTip()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QFETCH(QString, description);
        QFETCH(QStringList, tags);
        QFETCH(QString, toolTip);

        Vsr::FolderPtr data = folderData(1, name);
        data->shortName = shortName;
        data->description = description;
        for (const QString& tag : tags)
            data->tags.append(tag);
        VsrClient::FolderEntry folder(data, nullptr);
        QCOMPARE(EntryItem(&folder).toolTip(), toolTip);
    }

    void entrySetData_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");

        const QStringList before{ "Web lab", "web", "two machines", "net, lab", "7a2b" };
        // Gives the expected cells after an accepted edit: a copy of before with one text
        // replaced, so the other columns are required to stay as they were.
        auto with = [&](int column, const QString& text) {
            QStringList texts = before;
            texts[column] = text;
            return texts;
        };
        QTest::newRow("name") << 0 << int(Qt::EditRole) << "Lab" << true << with(0, "Lab");
        QTest::newRow("blank name refused") << 0 << int(Qt::EditRole) << "  " << false << before;
        // Valid but without effect: the result tells whether something changed, not whether the
        // value was acceptable.
        QTest::newRow("same name") << 0 << int(Qt::EditRole) << "Web lab" << false << before;
        QTest::newRow("short name") << 1 << int(Qt::EditRole) << "wl" << true << with(1, "wl");
        QTest::newRow("description") << 2 << int(Qt::EditRole) << "three" << true << with(2, "three");
        // The text a,b is stored as two tags, and shows with a space after the comma when read
        // back.
        QTest::newRow("tags split at commas") << 3 << int(Qt::EditRole) << "a,b" << true << with(3, "a, b");
        QTest::newRow("UUID") << 4 << int(Qt::EditRole) << "other" << false << before;
        QTest::newRow("display role") << 0 << int(Qt::DisplayRole) << "Lab" << false << before;
        QTest::newRow("other role") << 1 << int(Qt::UserRole) << "wl" << false << before;
    }

    // Edits change the local entry only, through its own setters.
    void entrySetData()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QString, value);
        QFETCH(bool, result);
        QFETCH(QStringList, after);

        VsrClient::TopologyEntry entry(webLabData(), QPixmap(), nullptr);
        EntryItem item(&entry);
        QCOMPARE(item.setData(column, value, role), result);
        QStringList texts;
        for (int c = 0; c < 5; ++c)
            texts << item.data(c, Qt::DisplayRole).toString();
        QCOMPARE(texts, after);
    }

private:
    // An index in that column of a one-row model, for the flags that look at
    // the column only.
    QModelIndex fakeIndex(int column)
    {
        // A QModelIndex holds a plain pointer to its model, so the model lives in a member and not
        // in this function. Each call replaces it, which makes the index of the previous call
        // unusable.
        _flagsModel.reset(new TextModel);
        _flagsModel->add(nullptr, { "row" });
        return _flagsModel->index(0, column);
    }

    std::unique_ptr<TextModel> _flagsModel;
};

QTEST_MAIN(tst_GcTreeModel)
#include "tst_gctreemodel.moc"
