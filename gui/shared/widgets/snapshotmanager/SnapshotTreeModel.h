// The snapshots of one machine as a tree: every snapshot under the one it
// was taken from, and at most one current item.
#ifndef CPN_SNAPSHOTTREEMODEL_H
#define CPN_SNAPSHOTTREEMODEL_H

#include <TreeModel.h>

namespace Cpn
{

class SnapshotTreeModelItem;

class SnapshotTreeModel : public TreeModel
{
    Q_OBJECT

public:
    explicit SnapshotTreeModel(int columnCount, QObject* parent = nullptr);
    ~SnapshotTreeModel() override;

    // Appends item under parent, under the root when parent is null.
    virtual void appendSnapshotItem(SnapshotTreeModelItem* parent, SnapshotTreeModelItem* item);
    virtual SnapshotTreeModelItem* currentItem() const;
    // Moves the current mark to item; null means no current snapshot.
    virtual void setCurrentItem(SnapshotTreeModelItem* item);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SnapshotTreeModelItem* m_currentItem = nullptr;
};

} // namespace Cpn

#endif // CPN_SNAPSHOTTREEMODEL_H
