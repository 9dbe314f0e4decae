// The top row of the entity catalog tree (item kind 1): it stands for the
// whole catalog, is named after the user and the platform master, accepts
// drops (onto the catalog's root) and can be neither dragged nor edited.
#ifndef CPN_VIRTUALFOLDERITEM_H
#define CPN_VIRTUALFOLDERITEM_H

#include "TreeModelItem.h"

#include <QString>

namespace Cpn
{

class VirtualFolderItem : public TreeModelItem
{
    Q_OBJECT

public:
    VirtualFolderItem(const QString& name, int columnCount, QObject* parent = nullptr);
    ~VirtualFolderItem() override;

    int itemType() const override;
    // The parent item's column count once appended, else its own.
    int columnCount() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(int column, int role) const override;

    QString name() const;

private:
    QString _name;
};

} // namespace Cpn

#endif // CPN_VIRTUALFOLDERITEM_H
