// Item model over a tree of Cpn::TreeModelItem. The root item is never a
// row: its children are the top-level rows, and the invalid index stands
// for it. Each item answers its own cells; the model only maps indexes to
// items and announces structural changes.
#ifndef CPN_TREEMODEL_H
#define CPN_TREEMODEL_H

#include "TreeModelItem.h"

#include <QAbstractItemModel>
#include <QList>

namespace Cpn
{

class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // No root yet: every subclass creates its root in its constructor.
    explicit TreeModel(QObject* parent = nullptr);
    // Deletes the root and with it the whole tree.
    ~TreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Appends child as the last row under parent.
    virtual void appendItem(TreeModelItem* parent, TreeModelItem* child);
    // Appends children, in order, as one insertion under parent; the list
    // must not be empty.
    virtual void appendItems(TreeModelItem* parent, const QList<TreeModelItem*>& children);
    // Removes item, which must have a parent item, and hands it to the
    // caller.
    virtual TreeModelItem* takeItem(TreeModelItem* item);

    // Replaces the root (and its tree) by a new empty one; emits no reset.
    void createRootItem(int columnCount);
    // The item of a valid index; the root for the invalid one.
    TreeModelItem* itemFromIndex(const QModelIndex& index) const;
    // Invalid for null, for the root and for a column beyond the item's.
    QModelIndex indexFromItem(TreeModelItem* item, int column = 0) const;
    bool ownsIndex(const QModelIndex& index) const;

protected Q_SLOTS:
    void _itemChangedSlot(Cpn::TreeModelItem* item, int column);

private:
    TreeModelItem* _rootItem = nullptr;
};

} // namespace Cpn

#endif // CPN_TREEMODEL_H
