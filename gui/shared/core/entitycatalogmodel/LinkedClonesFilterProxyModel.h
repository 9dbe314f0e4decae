// Shows, over the entity catalog model, the linked-clone base of one UUID,
// every linked clone made from it and the folders on the way to them; with
// no UUID set, every row.
#ifndef CPN_LINKEDCLONESFILTERPROXYMODEL_H
#define CPN_LINKEDCLONESFILTERPROXYMODEL_H

#include <QSortFilterProxyModel>
#include <QString>

namespace Cpn
{

class LinkedClonesFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit LinkedClonesFilterProxyModel(QObject* parent = nullptr);
    ~LinkedClonesFilterProxyModel() override;

    // Filters every row again with uuid (empty: no filter).
    void setLinkedCloneFilter(const QString& uuid);
    QString linkedCloneFilter() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool accepts(const QModelIndex& index) const;

    QString _uuid;
};

} // namespace Cpn

#endif // CPN_LINKEDCLONESFILTERPROXYMODEL_H
