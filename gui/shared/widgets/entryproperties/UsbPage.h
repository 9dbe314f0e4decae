// The USB controller and redirections of a domain.
#ifndef CPN_USBPAGE_H
#define CPN_USBPAGE_H

#include "Page.h"

namespace Cpn
{

class UsbPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/usb--32.svgh")

public:
    Q_INVOKABLE UsbPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~UsbPage() override;
};

} // namespace Cpn

#endif // CPN_USBPAGE_H
