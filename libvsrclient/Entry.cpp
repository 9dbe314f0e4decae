/*
 * Implements the behaviour that entries share on top of CatalogItem: default answers to
 * kind-specific questions, access to the Slice entry, lock state and properties. The UUID and path
 * go through checkedEntry(), which throws when no entry is held, while entryPtr() gives a null
 * handle instead. Properties arrive asynchronously: refreshProperties() sends the request, and
 * _getPropertiesSlot() stores the answer and then calls the propertiesUpdated() hook.
 */
#include <libvsrclient/Entry.h>

#include <libvsrclient/AsyncGuard.h>
#include <libvsrclient/EntryPropertiesManager.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>

#include <IceUtil/Exception.h>

#include <QDebug>

namespace VsrClient
{

EntryPrivate::EntryPrivate()
    : locked(false)
    , lockType(0)
{
}

EntryPrivate::EntryPrivate(const EntryPrivate& other, const Vsr::CatalogItemPtr& data,
                           const Vsr::EntryPropertiesPtr& properties)
    : CatalogItemPrivate(other)
    , locked(other.locked)
    , lockType(other.lockType)
    , properties(properties)
{
    // The given copy replaces whatever the base part took from other, so the clone can change its
    // path without altering the original.
    this->data = data;
}

Entry::Entry(EntryPrivate& d, const Vsr::EntryPtr& data, QObject* parent)
    : CatalogItem(d, parent)
{
    d.data = data;
    d.locked = false;
}

Entry::Entry(EntryPrivate& d, QObject* parent)
    : CatalogItem(d, parent)
{
}

Vsr::EntryPtr Entry::checkedEntry() const
{
    const Vsr::EntryPtr entry = entryPtr();
    if (!entry)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return entry;
}

bool Entry::isLocked() const
{
    Q_D(const Entry);
    return d->locked;
}

bool Entry::hasSaveState() const
{
    return false;
}

bool Entry::isKnownKind() const
{
    // An entity entry that arrived as the bare base class is of a kind this
    // client does not know.
    return checkedData()->ice_id() != Vsr::EntityEntry::ice_staticId();
}

bool Entry::isNew() const
{
    return id() == 0;
}

bool Entry::hasLinkedDomains() const
{
    return false;
}

bool Entry::isLinkedDomain() const
{
    return false;
}

void Entry::propertiesUpdated()
{
}

QString Entry::uuid() const
{
    return checkedEntry()->uuid;
}

QString Entry::path() const
{
    return checkedEntry()->path;
}

// Returns 2 and writes nothing for an unchanged path, 0 after a change. The Slice object is edited
// in place, so holders of the same handle see the new path.
int Entry::setPath(const QString& path)
{
    const Vsr::EntryPtr entry = checkedEntry();
    if (entry->path == path)
        return 2;
    entry->path = path;
    return 0;
}

Vsr::EntryPtr Entry::entryPtr() const
{
    Q_D(const Entry);
    return Vsr::EntryPtr::dynamicCast(d->data);
}

void Entry::setLocked(bool locked)
{
    Q_D(Entry);
    d->locked = locked;
}

int Entry::lockType() const
{
    Q_D(const Entry);
    return d->lockType;
}

// Kept apart from the locked flag: setLocked(false) leaves the old value here, so check isLocked()
// first.
void Entry::setLockType(int lockType)
{
    Q_D(Entry);
    d->lockType = lockType;
}

Vsr::EntryPropertiesPtr Entry::properties() const
{
    Q_D(const Entry);
    return d->properties;
}

void Entry::refreshProperties()
{
    const Session* session = PrivateSessionAccessor::currentSession();
    EntryPropertiesManager* manager = session ? session->entryPropertiesManager() : nullptr;
    if (!manager) {
        qDebug() << tr("No session: the properties of the entry are not requested");
        return;
    }
    // The answer is dropped when this entry is gone by then.
    manager->getEntryProperties(entryPtr(), AsyncGuard(this, [this](const Vsr::EntryPropertiesPtr& properties) {
                                    _getPropertiesSlot(properties);
                                }));
}

void Entry::_getPropertiesSlot(::Vsr::EntryPropertiesPtr properties)
{
    Q_D(Entry);
    // Stored first, so that an override of propertiesUpdated() reads the new value through
    // properties().
    d->properties = properties;
    propertiesUpdated();
}

} // namespace VsrClient
