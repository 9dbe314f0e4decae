#include "DiskPage.h"

#include "DiskSubPage.h"
#include "SubPageContainer.h"

#include <libvsrclient/DomainEntry.h>

namespace Cpn
{

DiskPage::DiskPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                   bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    // Every disk's bus choices come from the domain's properties.
    requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    // Disks are made by the entry wizard: here the list keeps its length.
    addSubPageList<DiskSubPage>(member(domain, &Domain::disks), member(domain, &Domain::setDisks),
                                FieldFlag::ReadOnly, 0);
}

DiskPage::~DiskPage() = default;

} // namespace Cpn
