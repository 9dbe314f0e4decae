// The options of a topology entry.
#ifndef CPN_TOPOLOGYPAGE_H
#define CPN_TOPOLOGYPAGE_H

#include "Page.h"

namespace Cpn
{

class TopologyPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/settings--32.svgh")

public:
    // Q_INVOKABLE exposes the constructor to QMetaObject::newInstance(), which matches arguments
    // by type, so a changed parameter list can break creation through the meta-object.
    Q_INVOKABLE TopologyPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                             bool isDefined, bool creating, QWidget* parent = nullptr);
    ~TopologyPage() override;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYPAGE_H
