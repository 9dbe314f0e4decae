// The row of a topology of an archive, keeping the archive's whole record.
#ifndef CPN_ARCHIVETOPOLOGYDESCRIPTORITEM_H
#define CPN_ARCHIVETOPOLOGYDESCRIPTORITEM_H

#include "ArchiveItem.h"

#include <common/archives.h>

namespace Cpn
{

class ArchiveTopologyDescriptorItem : public ArchiveItem
{
    Q_OBJECT

public:
    ArchiveTopologyDescriptorItem(const Vsr::ArchiveTopologyRecord& record, QObject* parent = nullptr);

    const Vsr::ArchiveTopologyRecord& record() const;

    QString name() const override;
    QString shortName() const override;
    QString description() const override;
    QIcon icon() const override;

private:
    const Vsr::ArchiveTopologyRecord m_record;
};

} // namespace Cpn

#endif // CPN_ARCHIVETOPOLOGYDESCRIPTORITEM_H
