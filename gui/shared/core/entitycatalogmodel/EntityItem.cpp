/*
 * Presents an entity entry as a tree row, with data() as the main way in: it answers the roles
 * that depend on the entry and hands everything else to TreeEntryItem. The sort key is built from
 * the text data() displays, and flags() takes its restriction from the same status that data()
 * reports as a conflict. Nothing is cached here, so each call reads the wrapped entry as it is at
 * that moment.
 */
#include "EntityItem.h"

#include "ResourceCache.h"

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>

#include <IceUtil/Exception.h>

#include <QCoreApplication>

namespace Cpn
{

namespace
{

// Requires both the right type and a non-null entityEntryPtr(), so data(), pixmap() and
// entryStatus() fall back when either is missing.
VsrClient::EntityEntry* entityEntryOf(VsrClient::CatalogItem* item)
{
    VsrClient::EntityEntry* entity = qobject_cast<VsrClient::EntityEntry*>(item);
    return entity && entity->entityEntryPtr() ? entity : nullptr;
}

} // namespace

EntityItem::EntityItem(VsrClient::CatalogItem* entity, QObject* parent)
    : TreeEntryItem(entity, parent)
{
}

EntityItem::~EntityItem() = default;

int EntityItem::itemType() const
{
    return 3;
}

QVariant EntityItem::sortKey() const
{
    // Built from the displayed text, so progress counts too: "web" cloning at 42 % gives "200web
    // (42 %)".
    return QString(QStringLiteral("200") + data(0, Qt::DisplayRole).toString());
}

int EntityItem::entryStatus() const
{
    VsrClient::EntityEntry* entity = entityEntryOf(entry());
    return entity ? entity->status() : 0;
}

Qt::ItemFlags EntityItem::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = TreeEntryItem::flags(index);
    // Only three bits are cleared; whatever else the base allows, such as selection, stays.
    if (index.column() == 0 && entryStatus() == 1)
        result &= ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    return result;
}

QVariant EntityItem::data(int column, int role) const
{
    // Leaving the switch with break passes the question to the base class; a return ends it here,
    // even with an invalid value.
    VsrClient::EntityEntry* entity = entityEntryOf(entry());
    if (!entity)
        return TreeEntryItem::data(column, role);
    switch (role) {
    case Qt::DisplayRole:
        if (column != 0)
            break;
        if (entity->isCloning()) {
            // Truncated, not rounded: 0.425 shows as 42.
            const int percent = int(entity->cloneProgress() * 100);
            // Both values go in through one arg() call, so a "%2" inside the entry's name is not
            // taken for a placeholder.
            return QStringLiteral("%1 (%2 %)").arg(entity->name(), QString::number(percent));
        }
        // Reached only when the entry is not cloning, so the progress text wins over the export
        // text.
        if (entity->isLocked() && entity->lockType() == 3)
            return QCoreApplication::translate("Cpn::EntityItem", "%1 (Exporting ...)").arg(entity->name());
        break;
    case Qt::ToolTipRole:
        if (entity->status() == 1) {
            return toolTip()
                   + QCoreApplication::translate("Cpn::EntityItem",
                                                 "\n<br/><b>Problem:&nbsp;</b><i>There is an UUID conflict</i>");
        }
        break;
    case LinkedClonesRole:
        return hasLinkedClones();
    case LinkedCloneRole:
        return isLinkedClone();
    case EntryStatusRole:
        return entity->status();
    case LiveStatusRole:
        // The invalid value is returned directly and does not fall through to the base.
        return entity->isInUse() ? QVariant(entity->entityStatus()) : QVariant();
    case EntrySavedStateRole:
        return hasSavedState();
    case EntryUuidRole:
        return entity->uuid();
    case LinkedCloneBaseUuidRole:
        // Asking isLinkedClone() first keeps the answer empty for other entries, whatever base
        // UUID they hold. LinkedClonesFilterProxyModel compares this value.
        return isLinkedClone() ? linkedCloneBaseUuid() : QString();
    default:
        break;
    }
    return TreeEntryItem::data(column, role);
}

QPixmap EntityItem::pixmap() const
{
    if (!entityEntryOf(entry()))
        return QPixmap();
    // Ice throws when a null handle is dereferenced. Catching it here gives an empty icon instead
    // of an exception passing through Qt's painting code.
    try {
        return entryPixmap(entry());
    } catch (const IceUtil::NullHandleException&) {
        return QPixmap();
    }
}

QString EntityItem::uuid() const
{
    VsrClient::EntityEntry* entity = qobject_cast<VsrClient::EntityEntry*>(entry());
    return entity ? entity->uuid() : QString();
}

QString EntityItem::linkedCloneBaseUuid() const
{
    VsrClient::DomainEntry* domain = qobject_cast<VsrClient::DomainEntry*>(entry());
    return domain && domain->entityEntryPtr() ? domain->baseDomainUuid() : QString();
}

} // namespace Cpn
