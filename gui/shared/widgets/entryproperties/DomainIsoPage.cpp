/*
 * Shows the domain's drives as a list of sub pages and stores the edited list back, keeping the
 * boot order in step with the new drive names.
 */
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
    // Drives are renamed by their position when stored: the boot order
    // follows a drive that moved and forgets one that was removed.
    using Domain = VsrClient::DomainEntry;
    auto store = [this, domain](const QList<Vsr::Disk>& drives) {
        // Must be read before setCdromDrives, which replaces the names.
        const QList<QString> formerTargets = Domain::targetsOf(domain->cdromDrives());
        const int result = domain->setCdromDrives(drives);
        if (result == 0) {
            // Compares the names before the edit, in the edited list and after storing. If a is
            // removed from a, b, the edited list still says b while the stored drive is named a,
            // so the boot order's b has to become a.
            handleResult(domain->followRenamedBootDevices(formerTargets, Domain::targetsOf(drives),
                                                          Domain::targetsOf(domain->cdromDrives())),
                         nullptr);
        }
        // The caller gets the result of storing the drives; that of the boot order is handled
        // separately above.
        return result;
    };
    addSubPageList<DomainIsoSubPage>(member(domain, &Domain::cdromDrives), store, 0,
                                     domainProperties->maxCdroms);
}

DomainIsoPage::~DomainIsoPage() = default;

} // namespace Cpn
