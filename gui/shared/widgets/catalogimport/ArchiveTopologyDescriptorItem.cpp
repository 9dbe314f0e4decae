/*
 * Shows one topology of an archive as a tree row. The texts come from the row's own copy of the
 * record, and the icon is the same default thumbnail for each topology, whatever the record holds.
 */
#include "ArchiveTopologyDescriptorItem.h"

#include <ResourceCache.h>

#include <QPixmap>

namespace Cpn
{

ArchiveTopologyDescriptorItem::ArchiveTopologyDescriptorItem(const Vsr::ArchiveTopologyRecord& record, QObject* parent)
    : ArchiveItem(parent)
    , m_record(record)
{
}

const Vsr::ArchiveTopologyRecord& ArchiveTopologyDescriptorItem::record() const
{
    return m_record;
}

QString ArchiveTopologyDescriptorItem::name() const
{
    return m_record.name;
}

QString ArchiveTopologyDescriptorItem::shortName() const
{
    return m_record.shortName;
}

QString ArchiveTopologyDescriptorItem::description() const
{
    return m_record.description;
}

QIcon ArchiveTopologyDescriptorItem::icon() const
{
    return QIcon(QPixmap(QStringLiteral(":/images/default-topology-thumbnail.png")));
}

} // namespace Cpn
