// A node's row of the entity information model: the entities defined on
// the node, filed by kind (and by platform below the kinds that name one),
// following the node's reports of entities defined and gone.
#ifndef CPN_NODEINFOITEM_H
#define CPN_NODEINFOITEM_H

#include "TreeModelItem.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>

namespace VsrClient
{
class EntityInfoHash;
class NodeInformation;
class PlatformMonitor;
}

namespace Cpn
{

class EntityInfoModel;
class TypeInfoItem;

class NodeInfoItem : public TreeModelItem
{
    Q_OBJECT

public:
    // Follows the node's entity reports when the monitor knows the node.
    NodeInfoItem(const QString& nodeName, VsrClient::EntityInfoHash* entityInfoHash,
                 VsrClient::PlatformMonitor* monitor, EntityInfoModel* model, QObject* parent = nullptr);

    // Column 0: the node's name and the node icon.
    QVariant data(int column, int role) const override;

    QString nodeName() const;
    // Files every entity the node reports defined on it now.
    void load();
    // Takes every kind row out of the tree.
    void empty();

    // Whether entities of that entry type id get no row (wires).
    static bool isExcludedKind(const QString& typeId);

Q_SIGNALS:
    void addEntity(QString nodeName, qlonglong entityId);
    void removeEntity(qlonglong entityId);

public Q_SLOTS:
    void removeEntitySlot(qlonglong entityId);
    void _addEntitySlot(qlonglong entityId);

private:
    const QString _nodeName;
    QMap<QString, TypeInfoItem*> _kindItems;
    QPointer<VsrClient::EntityInfoHash> _entityInfoHash;
    QPointer<VsrClient::PlatformMonitor> _monitor;
    EntityInfoModel* const _model;
    QHash<qlonglong, QString> _entityKinds;
    QPointer<VsrClient::NodeInformation> _node;
};

} // namespace Cpn

#endif // CPN_NODEINFOITEM_H
