// Implementation, ports, hub mode, STP and mirror port of a switch.
#ifndef CPN_SWITCHPAGE_H
#define CPN_SWITCHPAGE_H

#include "Page.h"

namespace Cpn
{

class SwitchPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE SwitchPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~SwitchPage() override;
};

} // namespace Cpn

#endif // CPN_SWITCHPAGE_H
