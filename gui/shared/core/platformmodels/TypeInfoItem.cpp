/*
 * Keeps the rows below one kind of entity, optionally split by platform, in step with the tree of
 * the EntityInfoModel. The same class serves both levels: a kind row hands an entity on to a child
 * TypeInfoItem, which files it as its own. The maps here are the index by which rows are found
 * again, while the model does the actual inserting and taking out, so both must change together.
 */
#include "TypeInfoItem.h"

#include "EntityInfoItem.h"
#include "EntityInfoModel.h"
#include "ResourceCache.h"

#include <libvsrclient/EntityInfo.h>

#include <QCoreApplication>

namespace Cpn
{

namespace
{

// Both members point to string literals; text is the untranslated source string.
struct KindName
{
    const char* key;
    const char* text;
};

// Translated when shown, so that a translator installed later applies.
const KindName kindNames[] = {
    { "::Vsr::DomainEntry", QT_TRANSLATE_NOOP("QObject", "Domain") },
    { "::Vsr::SwitchEntry", QT_TRANSLATE_NOOP("QObject", "Switch") },
    { "::Vsr::HybridNetcardEntry", QT_TRANSLATE_NOOP("QObject", "Hybrid netcard") },
    { "::Vsr::WifiAPEntry", QT_TRANSLATE_NOOP("QObject", "Wi-Fi access point") },
    { "kvm", QT_TRANSLATE_NOOP("QObject", "KVM") },
    { "qemu", QT_TRANSLATE_NOOP("QObject", "Qemu") },
    { "vmware", QT_TRANSLATE_NOOP("QObject", "VMware") },
};

} // namespace

TypeInfoItem::TypeInfoItem(const QString& name, EntityInfoModel* model, QObject* parent) :
    TreeModelItem(1, parent), _name(name), _model(model)
{
}

QString TypeInfoItem::displayName(const QString& name)
{
    for (const KindName& kind : kindNames) {
        if (name == QLatin1String(kind.key)) {
            // The context must equal the one in QT_TRANSLATE_NOOP, or the lookup finds no
            // translation and the English text appears.
            return QCoreApplication::translate("QObject", kind.text);
        }
    }
    return name;
}

QVariant TypeInfoItem::data(int column, int role) const
{
    if (column == 0) {
        if (role == Qt::DisplayRole) {
            return displayName(_name);
        }
        if (role == Qt::DecorationRole) {
            return hasTypeIcon(_name) ? typeIconPixmap(_name, false) : typePixmap(_name);
        }
    }
    return TreeModelItem::data(column, role);
}

QString TypeInfoItem::name() const
{
    return _name;
}

// The model must let go of the row before its deletion is scheduled, so that it holds no pointer
// to a deleted item. Callers drop the row from their own map.
void TypeInfoItem::discard(TreeModelItem* item)
{
    _model->takeItem(item);
    item->deleteLater();
}

// Passing grouping as false to the platform row ends the nesting after one level. For example,
// entity 7 with domain type "kvm" is recorded in _entityPlatforms as 7 -> "kvm" and its row goes
// into the "kvm" item's _entityItems. A null record or an empty domain type puts the row directly
// here. An id has to be removed before it is filed again, because insert() replaces the pointer
// stored for it.
void TypeInfoItem::fileEntity(qlonglong entityId, VsrClient::EntityInfo* entityInfo, bool grouping)
{
    const QString platform = entityInfo ? entityInfo->domainType() : QString();
    if (grouping && !platform.isEmpty()) {
        TypeInfoItem* platformItem = _platformItems.value(platform);
        if (!platformItem) {
            platformItem = new TypeInfoItem(platform, _model, this);
            _platformItems.insert(platform, platformItem);
            _model->appendItem(this, platformItem);
        }
        _entityPlatforms.insert(entityId, platform);
        platformItem->fileEntity(entityId, entityInfo, false);
        return;
    }
    auto* entityItem = new EntityInfoItem(_model, entityInfo, entityId, this);
    _model->appendItem(this, entityItem);
    _entityItems.insert(entityId, entityItem);
}

bool TypeInfoItem::removeEntity(qlonglong entityId)
{
    if (EntityInfoItem* entityItem = _entityItems.take(entityId)) {
        discard(entityItem);
    } else if (_entityPlatforms.contains(entityId)) {
        // The platform remembered at filing time is used, so the row is found without consulting
        // the entity's record.
        const QString platform = _entityPlatforms.take(entityId);
        TypeInfoItem* platformItem = _platformItems.value(platform);
        // A false answer from the platform row means it holds nothing more, so it goes too. An
        // unknown id changes nothing.
        if (platformItem && !platformItem->removeEntity(entityId)) {
            _platformItems.remove(platform);
            discard(platformItem);
        }
    }
    return !_entityItems.isEmpty() || !_platformItems.isEmpty();
}

void TypeInfoItem::empty()
{
    _entityPlatforms.clear();
    for (EntityInfoItem* entityItem : qAsConst(_entityItems)) {
        discard(entityItem);
    }
    _entityItems.clear();
    for (TypeInfoItem* platformItem : qAsConst(_platformItems)) {
        platformItem->empty();
        discard(platformItem);
    }
    _platformItems.clear();
}

} // namespace Cpn
