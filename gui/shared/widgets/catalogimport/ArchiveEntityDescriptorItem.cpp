/*
 * Shows one entity entry of an archive as a tree row. The record is copied at construction and the
 * texts are read from that copy, while the icon is worked out from the record's type id at each
 * request.
 */
#include "ArchiveEntityDescriptorItem.h"

#include <ResourceCache.h>

#include <QPixmap>

namespace Cpn
{

ArchiveEntityDescriptorItem::ArchiveEntityDescriptorItem(const Vsr::ArchiveEntryRecord& record, QObject* parent)
    : ArchiveItem(parent)
    , m_record(record)
{
}

const Vsr::ArchiveEntryRecord& ArchiveEntityDescriptorItem::record() const
{
    return m_record;
}

QString ArchiveEntityDescriptorItem::name() const
{
    return m_record.name;
}

QString ArchiveEntityDescriptorItem::shortName() const
{
    return m_record.shortName;
}

QString ArchiveEntityDescriptorItem::description() const
{
    return m_record.description;
}

QIcon ArchiveEntityDescriptorItem::icon() const
{
    return QIcon(typeIconPixmap(m_record.typeId, false));
}

} // namespace Cpn
