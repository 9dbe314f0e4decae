// A kind row of the entity information model (an entry type id such as
// "::Vsr::DomainEntry", below a node) or a platform row (a hypervisor name
// such as "kvm", below a kind). It holds the entity rows filed directly
// under it and, on the kind level, one platform row per platform.
#ifndef CPN_TYPEINFOITEM_H
#define CPN_TYPEINFOITEM_H

#include "TreeModelItem.h"

#include <QHash>
#include <QMap>
#include <QString>

namespace VsrClient
{
class EntityInfo;
}

namespace Cpn
{

class EntityInfoItem;
class EntityInfoModel;

class TypeInfoItem : public TreeModelItem
{
    Q_OBJECT

public:
    TypeInfoItem(const QString& name, EntityInfoModel* model, QObject* parent);

    // Column 0: the display name of the kind or platform and its icon.
    QVariant data(int column, int role) const override;

    QString name() const;

    // Files the entity here, or, with grouping and a platform named by the
    // record, in the row of that platform (created on first use).
    void fileEntity(qlonglong entityId, VsrClient::EntityInfo* entityInfo, bool grouping);
    // Takes the entity's row out of the tree, and a platform row left
    // empty; answers whether anything is still filed here.
    bool removeEntity(qlonglong entityId);
    // Takes every entity and platform row out of the tree.
    void empty();

    // The display text of a kind or platform name ("Domain", "KVM", ...);
    // an unknown name as it is.
    static QString displayName(const QString& name);

private:
    // Out of the tree, deleted once control returns to the event loop.
    void discard(TreeModelItem* item);

    const QString _name;
    QMap<qlonglong, EntityInfoItem*> _entityItems;
    QMap<QString, TypeInfoItem*> _platformItems;
    EntityInfoModel* const _model;
    QHash<qlonglong, QString> _entityPlatforms;
};

} // namespace Cpn

#endif // CPN_TYPEINFOITEM_H
