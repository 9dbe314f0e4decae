#include "AddDiskPage.h"

#include "AddDiskSubPage.h"

#include <SubPageContainer.h>

#include <libvsrclient/DomainEntry.h>

#include <QSet>

namespace Cpn
{

AddDiskPage::AddDiskPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    using Domain = VsrClient::DomainEntry;
    // Disks are named as the platform names them, "sda", "sdb", ... in list
    // order, so that the boot order can tell them apart; it follows a disk
    // that moved and forgets one that was removed.
    auto store = [this, domain](const QList<Vsr::Disk>& disks) {
        QList<Vsr::Disk> named = disks;
        for (int i = 0; i < named.size(); ++i)
            named[i].target = Domain::driveName(QStringLiteral("sd"), i);
        const QList<QString> formerTargets = Domain::targetsOf(domain->disks());
        const int result = domain->setDisks(named);
        if (result == 0) {
            handleResult(
                domain->followRenamedBootDevices(formerTargets, Domain::targetsOf(disks), Domain::targetsOf(named)),
                nullptr);
        }
        return result;
    };
    m_container = addSubPageList<AddDiskSubPage>(member(domain, &Domain::disks), store, 0, 0);

    // Every image is a file of the domain's folder: two disks cannot share
    // a name. The later tab of a pair is the one marked.
    onValidated([this] {
        QSet<QString> names;
        const QList<AddDiskSubPage*> pages = m_container->subPages();
        for (AddDiskSubPage* page : pages) {
            const QString name = page->value().source;
            if (!names.contains(name)) {
                names.insert(name);
                continue;
            }
            page->refuseSource(tr("Another disk already has this name"));
            m_container->setCurrentWidget(page);
            setValidationState(1);
        }
    });
}

AddDiskPage::~AddDiskPage() = default;

SubPageContainer<AddDiskSubPage>* AddDiskPage::container() const
{
    return m_container;
}

} // namespace Cpn
