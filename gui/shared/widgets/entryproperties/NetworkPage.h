// The network cards of a machine, one tab per card.
#ifndef CPN_NETWORKPAGE_H
#define CPN_NETWORKPAGE_H

#include "Page.h"

namespace Cpn
{

class NetworkPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/vlan--32.svgh")

public:
    Q_INVOKABLE NetworkPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~NetworkPage() override;
};

} // namespace Cpn

#endif // CPN_NETWORKPAGE_H
