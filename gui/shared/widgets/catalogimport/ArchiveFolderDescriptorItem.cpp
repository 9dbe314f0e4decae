/*
 * Shows one folder of an archive as a tree row, with texts read from its own copy of the record.
 * ArchiveTreeModel reads the parent id back through record() when it retries folders listed before
 * their parent.
 */
#include "ArchiveFolderDescriptorItem.h"

#include <ResourceCache.h>

#include <QPixmap>

namespace Cpn
{

ArchiveFolderDescriptorItem::ArchiveFolderDescriptorItem(const Vsr::ArchiveFolderRecord& record, QObject* parent)
    : ArchiveItem(parent)
    , m_record(record)
{
}

const Vsr::ArchiveFolderRecord& ArchiveFolderDescriptorItem::record() const
{
    return m_record;
}

QString ArchiveFolderDescriptorItem::name() const
{
    return m_record.name;
}

QString ArchiveFolderDescriptorItem::shortName() const
{
    return m_record.shortName;
}

QString ArchiveFolderDescriptorItem::description() const
{
    return m_record.description;
}

QIcon ArchiveFolderDescriptorItem::icon() const
{
    return iconFromResource(QStringLiteral(":/icons/folder--14.svgh"));
}

} // namespace Cpn
