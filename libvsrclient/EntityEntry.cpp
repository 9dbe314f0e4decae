/*
 * Wraps a catalog entry of an entity and keeps two kinds of state behind one private part. The
 * stored fields live in the Slice object d->data: accessors such as status() and setGraphic() read
 * or write it directly through checkedEntityEntry(), which throws when that object is absent or of
 * another class. The live status, clone flag and clone progress live in EntityEntryPrivate and are
 * set from outside. clone() carries both kinds over but leaves the updater behind, because
 * setInfoUpdater() makes one entry its owner.
 */
#include <libvsrclient/EntityEntry.h>

#include <libvsrclient/EntityEntryInfoUpdater.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

EntityEntryPrivate::EntityEntryPrivate()
    : infoUpdater(nullptr)
    , entityStatus(-1)
    , cloneProgress(0.0)
    , cloning(false)
{
}

// infoUpdater starts as null instead of taking other's pointer: otherwise two private parts would
// delete the same updater in their destructors.
EntityEntryPrivate::EntityEntryPrivate(const EntityEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                                       const Vsr::EntityEntryPropertiesPtr& properties)
    : EntryPrivate(other, data, properties)
    , infoUpdater(nullptr)
    , entityStatus(other.entityStatus)
    , cloneProgress(other.cloneProgress)
    , cloning(other.cloning)
{
}

EntityEntryPrivate::~EntityEntryPrivate()
{
    delete infoUpdater;
}

EntityEntry::EntityEntry(const Vsr::EntityEntryPtr& data, QObject* parent)
    : Entry(*new EntityEntryPrivate, data, parent)
{
}

EntityEntry::EntityEntry(EntityEntryPrivate& d, const Vsr::EntityEntryPtr& data, QObject* parent)
    : Entry(d, data, parent)
{
}

EntityEntry::EntityEntry(EntityEntryPrivate& d, QObject* parent)
    : Entry(d, parent)
{
}

Vsr::EntityEntryPtr EntityEntry::checkedEntityEntry() const
{
    const Vsr::EntityEntryPtr entry = entityEntryPtr();
    // dynamicCast gives null both for absent data and for an object of another class, so one test
    // covers both.
    if (!entry)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return entry;
}

bool EntityEntry::hasSaveState() const
{
    return checkedEntityEntry()->hasSaveState;
}

bool EntityEntry::isDuplicationBlocked() const
{
    return checkedEntityEntry()->linkedCloneDisabled;
}

bool EntityEntry::hasLinkedDomains() const
{
    Q_D(const EntityEntry);
    // An entry that is not a domain entry casts to null and answers false; unlike the accessors
    // built on checkedEntityEntry(), this does not throw.
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(d->data);
    return domain && !domain->linkedDomains.isEmpty();
}

bool EntityEntry::isLinkedDomain() const
{
    Q_D(const EntityEntry);
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(d->data);
    return domain && !domain->linkedBaseUuid.isEmpty();
}

void EntityEntry::setDefaultValues()
{
    const Vsr::EntityEntryPtr entry = checkedEntityEntry();
    entry->graphicWidth = 128;
    entry->graphicHeight = 128;
}

EntityEntry* EntityEntry::clone(QObject* parent) const
{
    Q_D(const EntityEntry);
    // The source is checked first, so an entry without an entity object throws before anything is
    // allocated.
    const Vsr::EntityEntryPtr source = checkedEntityEntry();
    const auto properties = sliceCopy<Vsr::EntityEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::EntityEntryPtr>(source);
    // The new private part already holds its data and properties, hence the constructor that takes
    // no data.
    return new EntityEntry(*new EntityEntryPrivate(*d, data, properties), parent);
}

Vsr::EntityEntryPtr EntityEntry::entityEntryPtr() const
{
    Q_D(const EntityEntry);
    return Vsr::EntityEntryPtr::dynamicCast(d->data);
}

int EntityEntry::status() const
{
    return checkedEntityEntry()->status;
}

bool EntityEntry::isTemplate() const
{
    return checkedEntityEntry()->isTemplate;
}

// Answers 0 when the flag changed and 2 when it already had the value: setTemplate(true) on a
// template returns 2 and writes nothing.
int EntityEntry::setTemplate(bool isTemplate)
{
    const Vsr::EntityEntryPtr entry = checkedEntityEntry();
    if (entry->isTemplate == isTemplate)
        return 2;
    entry->isTemplate = isTemplate;
    return 0;
}

bool EntityEntry::hasResources() const
{
    return checkedEntityEntry()->hasResources;
}

QString EntityEntry::graphic() const
{
    return checkedEntityEntry()->graphic;
}

void EntityEntry::setGraphic(const QString& graphic)
{
    checkedEntityEntry()->graphic = graphic;
}

int EntityEntry::graphicWidth() const
{
    return checkedEntityEntry()->graphicWidth;
}

void EntityEntry::setGraphicWidth(int width)
{
    checkedEntityEntry()->graphicWidth = width;
}

int EntityEntry::graphicHeight() const
{
    return checkedEntityEntry()->graphicHeight;
}

void EntityEntry::setGraphicHeight(int height)
{
    checkedEntityEntry()->graphicHeight = height;
}

Vsr::EntityEntryPropertiesPtr EntityEntry::entityEntryProperties() const
{
    Q_D(const EntityEntry);
    return Vsr::EntityEntryPropertiesPtr::dynamicCast(d->properties);
}

void EntityEntry::setInfoUpdater(EntityEntryInfoUpdater* updater)
{
    Q_D(EntityEntry);
    // The attached updater is kept when it is handed in again.
    if (updater && updater == d->infoUpdater)
        return;
    // Deleting null does nothing, so the first updater needs no special case. The status falls
    // back to -1 only on detaching; when one updater replaces another, the last status stays until
    // setEntityStatus() is called.
    delete d->infoUpdater;
    if (!updater)
        d->entityStatus = -1;
    d->infoUpdater = updater;
}

void EntityEntry::setEntityStatus(int status)
{
    Q_D(EntityEntry);
    d->entityStatus = status;
}

int EntityEntry::entityStatus() const
{
    Q_D(const EntityEntry);
    return d->entityStatus;
}

bool EntityEntry::isInUse() const
{
    Q_D(const EntityEntry);
    // Only -1 means that no entity is followed; a status of 0 counts as in use.
    return d->entityStatus != -1;
}

void EntityEntry::setCloning(bool cloning)
{
    Q_D(EntityEntry);
    d->cloning = cloning;
}

bool EntityEntry::isCloning() const
{
    Q_D(const EntityEntry);
    return d->cloning;
}

void EntityEntry::setCloneProgress(double progress)
{
    Q_D(EntityEntry);
    d->cloneProgress = progress;
}

double EntityEntry::cloneProgress() const
{
    Q_D(const EntityEntry);
    return d->cloneProgress;
}

} // namespace VsrClient
