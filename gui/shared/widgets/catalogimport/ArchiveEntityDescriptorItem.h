// The row of an entity entry of an archive, keeping the archive's whole record.
#ifndef CPN_ARCHIVEENTITYDESCRIPTORITEM_H
#define CPN_ARCHIVEENTITYDESCRIPTORITEM_H

#include "ArchiveItem.h"

#include <common/archives.h>

namespace Cpn
{

class ArchiveEntityDescriptorItem : public ArchiveItem
{
    Q_OBJECT

public:
    ArchiveEntityDescriptorItem(const Vsr::ArchiveEntryRecord& record, QObject* parent = nullptr);

    const Vsr::ArchiveEntryRecord& record() const;

    QString name() const override;
    QString shortName() const override;
    QString description() const override;
    QIcon icon() const override;

private:
    const Vsr::ArchiveEntryRecord m_record;
};

} // namespace Cpn

#endif // CPN_ARCHIVEENTITYDESCRIPTORITEM_H
