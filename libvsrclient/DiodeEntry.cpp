/*
 * Gives the diode kind its own private class, default name and copy operation, and leaves all
 * other behavior to EntityEntry. Both constructors hand the base a DiodeEntryPrivate, which clone
 * relies on when it casts the private part back.
 */
#include <libvsrclient/DiodeEntry.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

DiodeEntryPrivate::DiodeEntryPrivate() = default;

DiodeEntryPrivate::DiodeEntryPrivate(const DiodeEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                                     const Vsr::EntityEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties)
{
}

DiodeEntryPrivate::~DiodeEntryPrivate() = default;

DiodeEntry::DiodeEntry(Vsr::EntityEntryPtr diodeEntry, QObject* parent)
    : EntityEntry(*new DiodeEntryPrivate, diodeEntry, parent)
{
}

DiodeEntry::DiodeEntry(DiodeEntryPrivate* d, QObject* parent) : EntityEntry(*d, parent)
{
}

DiodeEntry::~DiodeEntry() = default;

Vsr::DiodeEntryPtr DiodeEntry::diodeEntryPtr() const
{
    return Vsr::DiodeEntryPtr::dynamicCast(d_item->data);
}

// The base defaults run first so that the diode name set here wins. An entry that holds no diode
// throws only after they have been applied.
void DiodeEntry::setDefaultValues()
{
    EntityEntry::setDefaultValues();
    const Vsr::DiodeEntryPtr data = diodeEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    data->name = tr("Default diode");
}

// Throws without data. Missing properties are no error: the copy then has none either.
DiodeEntry* DiodeEntry::clone(QObject* parent) const
{
    const DiodeEntryPrivate* d = static_cast<const DiodeEntryPrivate*>(d_item);
    const auto properties = sliceCopy<Vsr::EntityEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::DiodeEntryPtr>(checkedData());
    return new DiodeEntry(new DiodeEntryPrivate(*d, data, properties), parent);
}

} // namespace VsrClient
