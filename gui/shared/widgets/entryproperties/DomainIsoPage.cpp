#include "DomainIsoPage.h"

#include "DomainIsoSubPage.h"
#include "SubPageContainer.h"

#include <libvsrclient/DomainEntry.h>

namespace Cpn
{

DomainIsoPage::DomainIsoPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                             bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    addSubPageList<DomainIsoSubPage>(member(domain, &Domain::cdromDrives), member(domain, &Domain::setCdromDrives), 0,
                                     domainProperties->maxCdroms);
}

DomainIsoPage::~DomainIsoPage() = default;

} // namespace Cpn
