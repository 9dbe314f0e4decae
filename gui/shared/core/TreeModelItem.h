// One item of a Cpn::TreeModel: it owns its children, answers its own cell
// data, flags and edits, and reports a changed cell with itemChanged(),
// which travels up through its ancestors to the model.
#ifndef CPN_TREEMODELITEM_H
#define CPN_TREEMODELITEM_H

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QVariant>

namespace Cpn
{

class TreeModelItem : public QObject
{
    Q_OBJECT

public:
    // Takes the next id of the process-wide item counter.
    explicit TreeModelItem(int columnCount, QObject* parent = nullptr);
    // Deletes the children with their subtrees.
    ~TreeModelItem() override;

    // The item kind, answered for Qt::UserRole + 2; 0 here.
    virtual int itemType() const;
    // The sort key, answered for Qt::UserRole + 3; invalid here.
    virtual QVariant sortKey() const;
    virtual int columnCount() const;
    virtual Qt::ItemFlags flags(const QModelIndex& index) const;
    // Answers the tree roles (Qt::UserRole + 1 to + 3) for every column.
    virtual QVariant data(int column, int role) const;
    virtual bool setData(int column, const QVariant& value, int role);

    int id() const;
    TreeModelItem* parentItem() const;
    int childCount() const;
    // Null when row is out of range.
    TreeModelItem* child(int row) const;
    // 0 without a parent item; -1 when the parent does not list this item.
    // Constant time: each child keeps its own row.
    int row() const;

    // Makes this item the child's parent and appends it; the child's
    // itemChanged() is then relayed by this item.
    void appendChild(TreeModelItem* child);
    // Removes the child at a valid row and hands it to the caller; the
    // children after it move up one row.
    TreeModelItem* takeChild(int row);
    // Changes the parent item only; no children list is touched.
    void setParentItem(TreeModelItem* parent);
    void deleteChildren();

Q_SIGNALS:
    void itemChanged(Cpn::TreeModelItem* item, int column);

private:
    TreeModelItem* _parentItem = nullptr;
    QList<TreeModelItem*> _children;
    // The row of this item in its parent's children when it was listed
    // there last.
    int _row = 0;
    const int _columnCount;
    const int _id;
};

} // namespace Cpn

#endif // CPN_TREEMODELITEM_H
