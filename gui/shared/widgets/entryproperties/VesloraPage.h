// The platform's own options of a virtual machine: shared folder,
// immutability, serial port for the action manager, template, and behind
// the advanced section the node key and the hypervisor type.
#ifndef CPN_VESLORAPAGE_H
#define CPN_VESLORAPAGE_H

#include "Page.h"

namespace Cpn
{

class VesloraPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/app--32.svgh")

public:
    Q_INVOKABLE VesloraPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                            bool isDefined, bool creating, QWidget* parent = nullptr);
    ~VesloraPage() override;
};

} // namespace Cpn

#endif // CPN_VESLORAPAGE_H
