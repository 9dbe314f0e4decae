// The VLANs of a switch and the membership of its ports.
#ifndef CPN_VLANPAGE_H
#define CPN_VLANPAGE_H

#include "Page.h"

namespace Cpn
{

class VlanPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/vlan--32.svgh")

public:
    Q_INVOKABLE VlanPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~VlanPage() override;
};

} // namespace Cpn

#endif // CPN_VLANPAGE_H
