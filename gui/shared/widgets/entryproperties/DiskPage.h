// The disks of a domain, one tab per disk.
#ifndef CPN_DISKPAGE_H
#define CPN_DISKPAGE_H

#include "Page.h"

namespace Cpn
{

class DiskPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/disk--32.svgh")

public:
    Q_INVOKABLE DiskPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DiskPage() override;
};

} // namespace Cpn

#endif // CPN_DISKPAGE_H
