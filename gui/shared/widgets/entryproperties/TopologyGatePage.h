// The network that a topology gate joins.
#ifndef CPN_TOPOLOGYGATEPAGE_H
#define CPN_TOPOLOGYGATEPAGE_H

#include "Page.h"

namespace Cpn
{

class TopologyGatePage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE TopologyGatePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                                 bool isDefined, bool creating, QWidget* parent);
    ~TopologyGatePage() override;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYGATEPAGE_H
