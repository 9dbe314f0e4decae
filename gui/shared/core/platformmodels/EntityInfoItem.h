// One entity's row of the entity information model: its name, its state
// icon and its description as tool tip, repainted when the entity's record
// reports a new status or new entry data.
#ifndef CPN_ENTITYINFOITEM_H
#define CPN_ENTITYINFOITEM_H

#include "TreeModelItem.h"

#include <QPointer>

namespace VsrClient
{
class EntityInfo;
}

namespace Cpn
{

class EntityInfoModel;

class EntityInfoItem : public TreeModelItem
{
    Q_OBJECT

public:
    EntityInfoItem(EntityInfoModel* model, VsrClient::EntityInfo* entityInfo, qlonglong entityId,
                   QObject* parent);

    // Column 0: the record's name, status icon and description; a row
    // whose record is gone answers as the base item.
    QVariant data(int column, int role) const override;

    VsrClient::EntityInfo* entityInfo() const;
    qlonglong entityId() const;

Q_SIGNALS:
    void infoUpdate();

private:
    QPointer<VsrClient::EntityInfo> _entityInfo;
    const qlonglong _entityId;
};

} // namespace Cpn

#endif // CPN_ENTITYINFOITEM_H
