// The CD/DVD drives of a domain, one tab per drive.
#ifndef CPN_DOMAINISOPAGE_H
#define CPN_DOMAINISOPAGE_H

#include "Page.h"

namespace Cpn
{

class DomainIsoPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/cd--32.svgh")
    Q_CLASSINFO("domainTypeBlacklist", "lxc,vmware")

public:
    Q_INVOKABLE DomainIsoPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DomainIsoPage() override;
};

} // namespace Cpn

#endif // CPN_DOMAINISOPAGE_H
