// How the guest's hardware clock of a domain is set when it starts.
#ifndef CPN_TIMEPAGE_H
#define CPN_TIMEPAGE_H

#include "Page.h"

namespace Cpn
{

class TimePage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/clock--32.svgh")
    Q_CLASSINFO("domainTypeBlacklist", "lxc,vmware")

public:
    Q_INVOKABLE TimePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent);
    ~TimePage() override;
};

} // namespace Cpn

#endif // CPN_TIMEPAGE_H
