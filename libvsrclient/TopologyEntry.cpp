/*
 * Wraps the Slice data of one topology together with its screenshot, and reads and edits that data
 * in place. The status, persistence and entity methods go through checkedTopology(), which turns a
 * missing or differently typed data object into an Ice exception. The state sits in the base's
 * d_item, which is cast to TopologyEntryPrivate wherever the screenshot is needed, so each
 * constructor has to be given a private object of that type.
 */
#include <libvsrclient/TopologyEntry.h>

#include <libvsrclient/EntityEntry.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

TopologyEntryPrivate::TopologyEntryPrivate() = default;

TopologyEntryPrivate::TopologyEntryPrivate(const TopologyEntryPrivate& other, const Vsr::CatalogItemPtr& data,
                                           const Vsr::EntryPropertiesPtr& properties)
    : EntryPrivate(other, data, properties)
    , screenshot(other.screenshot)
{
}

TopologyEntryPrivate::~TopologyEntryPrivate() = default;

TopologyEntry::TopologyEntry(Vsr::TopologyEntryPtr data, QPixmap screenshot, QObject* parent)
    : Entry(*new TopologyEntryPrivate, data, parent)
{
    static_cast<TopologyEntryPrivate*>(d_item)->screenshot = screenshot;
}

TopologyEntry::TopologyEntry(TopologyEntryPrivate& d, QObject* parent)
    : Entry(d, parent)
{
}

TopologyEntry::~TopologyEntry() = default;

Vsr::TopologyEntryPtr TopologyEntry::topologyEntryPtr() const
{
    return Vsr::TopologyEntryPtr::dynamicCast(d_item->data);
}

Vsr::TopologyEntryPtr TopologyEntry::checkedTopology() const
{
    const Vsr::TopologyEntryPtr topology = topologyEntryPtr();
    if (!topology)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return topology;
}

int TopologyEntry::status() const
{
    return checkedTopology()->status;
}

bool TopologyEntry::isPersistent() const
{
    return checkedTopology()->persistent;
}

// Returns 0 after a change and 2 when the flag already had that value. Only the local Slice object
// is written; nothing is sent from here.
int TopologyEntry::setPersistent(bool persistent)
{
    const Vsr::TopologyEntryPtr topology = checkedTopology();
    if (topology->persistent == persistent)
        return 2;
    topology->persistent = persistent;
    return 0;
}

bool TopologyEntry::containsEntityEntry(qlonglong entryId) const
{
    // The temporary handle is gone before the loop body runs; the map stays alive because
    // d_item->data refers to the same object. The search ends at the first match, so a null entity
    // throws only when it is met before that.
    for (const auto& pair : checkedTopology()->entities) {
        if (!pair.second)
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        if (pair.second->id == entryId)
            return true;
    }
    return false;
}

void TopologyEntry::updateEntityEntry(VsrClient::EntityEntry* entityEntry)
{
    const Vsr::TopologyEntryPtr topology = checkedTopology();
    const qlonglong id = entityEntry->id();
    for (auto& pair : topology->entities) {
        if (!pair.second)
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        if (pair.second->id == id) {
            // The map key stays and only the handle changes.
            pair.second = entityEntry->entityEntryPtr();
            return;
        }
    }
}

bool TopologyEntry::hasLinkParentDomain() const
{
    const Vsr::IntEntityEntryMap entities = checkedTopology()->entities;
    for (const auto& pair : entities) {
        // A null entity is passed over here, unlike in the searches above: dynamicCast gives null
        // for it, as it does for an entity that is not a domain.
        const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(pair.second);
        if (domain && !domain->linkedDomains.isEmpty())
            return true;
    }
    return false;
}

QPixmap TopologyEntry::screenshot() const
{
    return static_cast<const TopologyEntryPrivate*>(d_item)->screenshot;
}

void TopologyEntry::setScreenshot(const QPixmap& screenshot)
{
    static_cast<TopologyEntryPrivate*>(d_item)->screenshot = screenshot;
}

bool TopologyEntry::isNew() const
{
    return path().isEmpty();
}

TopologyEntry* TopologyEntry::clone(QObject* parent) const
{
    const TopologyEntryPrivate* d = static_cast<const TopologyEntryPrivate*>(d_item);
    // Properties and Slice object are copied before the new private object is built, so
    // setPersistent() on the clone leaves the original's flag alone. The pixmap needs no such
    // step, as Qt shares its pixels until one side changes.
    const auto properties = sliceCopy<Vsr::EntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::TopologyEntryPtr>(checkedData());
    return new TopologyEntry(*new TopologyEntryPrivate(*d, data, properties), parent);
}

} // namespace VsrClient
