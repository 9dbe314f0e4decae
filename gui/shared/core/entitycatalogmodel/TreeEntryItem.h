// A tree row that shows one catalog item: a Cpn::TreeModelItem (first base)
// answering through a Cpn::EntryItem (second base). The four cell virtuals
// have the same signatures in both bases, so each override here serves
// both; the entry item's answer comes first and the tree roles (item id,
// kind, sort key) fill in where it has none.
//
// The class carries no meta-object of its own (it has two QObject bases):
// use dynamic_cast, and name the base when calling QObject members.
#ifndef CPN_TREEENTRYITEM_H
#define CPN_TREEENTRYITEM_H

#include "EntryItem.h"
#include "TreeModelItem.h"

namespace Cpn
{

class TreeEntryItem : public TreeModelItem, public EntryItem
{
public:
    // The tree part is the QObject child of parent; the entry part has no
    // QObject parent, so that the item is owned once, by its tree.
    TreeEntryItem(VsrClient::CatalogItem* entry, QObject* parent);
    ~TreeEntryItem() override;

    int columnCount() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant& value, int role) override;
};

} // namespace Cpn

#endif // CPN_TREEENTRYITEM_H
