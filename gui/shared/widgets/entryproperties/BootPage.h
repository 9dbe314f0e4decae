// Firmware, boot menu, boot order and direct kernel boot of a domain.
#ifndef CPN_BOOTPAGE_H
#define CPN_BOOTPAGE_H

#include "Page.h"

namespace Cpn
{

class BootPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/flag--32.svgh")

public:
    Q_INVOKABLE BootPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~BootPage() override;
};

} // namespace Cpn

#endif // CPN_BOOTPAGE_H
