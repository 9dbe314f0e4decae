// The row of a catalog folder of an archive, keeping the archive's whole record.
#ifndef CPN_ARCHIVEFOLDERDESCRIPTORITEM_H
#define CPN_ARCHIVEFOLDERDESCRIPTORITEM_H

#include "ArchiveItem.h"

#include <common/archives.h>

namespace Cpn
{

class ArchiveFolderDescriptorItem : public ArchiveItem
{
    Q_OBJECT

public:
    ArchiveFolderDescriptorItem(const Vsr::ArchiveFolderRecord& record, QObject* parent = nullptr);

    const Vsr::ArchiveFolderRecord& record() const;

    QString name() const override;
    QString shortName() const override;
    QString description() const override;
    QIcon icon() const override;

private:
    const Vsr::ArchiveFolderRecord m_record;
};

} // namespace Cpn

#endif // CPN_ARCHIVEFOLDERDESCRIPTORITEM_H
