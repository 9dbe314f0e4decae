/*
 * Gives typed access to the catalog data of a hybrid network card. The data sits in the d_item
 * inherited from EntityEntry; getters and setters reach it through checkedHybridNetcard(), which
 * throws when it is absent or of another kind. The setters change this local data and make no
 * remote call.
 */
#include <libvsrclient/HybridNetcardEntry.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

HybridNetcardEntryPrivate::HybridNetcardEntryPrivate() = default;

// The class adds no fields, so the base constructor does all the copying.
HybridNetcardEntryPrivate::HybridNetcardEntryPrivate(const HybridNetcardEntryPrivate& other,
                                                     const Vsr::EntityEntryPtr& data,
                                                     const Vsr::EntityEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties)
{
}

HybridNetcardEntryPrivate::~HybridNetcardEntryPrivate() = default;

HybridNetcardEntry::HybridNetcardEntry(Vsr::EntityEntryPtr hybridNetcardEntry, QObject* parent)
    : EntityEntry(*new HybridNetcardEntryPrivate, hybridNetcardEntry, parent)
{
}

HybridNetcardEntry::HybridNetcardEntry(HybridNetcardEntryPrivate* d, QObject* parent) : EntityEntry(*d, parent)
{
}

HybridNetcardEntry::~HybridNetcardEntry() = default;

Vsr::HybridNetcardEntryPtr HybridNetcardEntry::hybridNetcardEntryPtr() const
{
    return Vsr::HybridNetcardEntryPtr::dynamicCast(d_item->data);
}

Vsr::HybridNetcardEntryPtr HybridNetcardEntry::checkedHybridNetcard() const
{
    const Vsr::HybridNetcardEntryPtr data = hybridNetcardEntryPtr();
    // Tested here so that callers can dereference the result without a check of their own.
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return data;
}

QString HybridNetcardEntry::nodeName() const
{
    return checkedHybridNetcard()->nodeName;
}

int HybridNetcardEntry::setNodeName(const QString& nodeName)
{
    const Vsr::HybridNetcardEntryPtr data = checkedHybridNetcard();
    // Returns 2 when the text is already the same and nothing is written, 0 after a change;
    // setPlugIndex() follows the same rule.
    if (data->nodeName == nodeName)
        return 2;
    data->nodeName = nodeName;
    return 0;
}

QString HybridNetcardEntry::plugIndex() const
{
    return checkedHybridNetcard()->plugIndex;
}

int HybridNetcardEntry::setPlugIndex(const QString& plugIndex)
{
    const Vsr::HybridNetcardEntryPtr data = checkedHybridNetcard();
    if (data->plugIndex == plugIndex)
        return 2;
    data->plugIndex = plugIndex;
    return 0;
}

void HybridNetcardEntry::setDefaultValues()
{
    // The base defaults come first, so that the name set below is the one that remains.
    EntityEntry::setDefaultValues();
    checkedHybridNetcard()->name = tr("Default hybrid card");
}

HybridNetcardEntry* HybridNetcardEntry::clone(QObject* parent) const
{
    // The cast is valid because both constructors hand a HybridNetcardEntryPrivate to the base.
    const HybridNetcardEntryPrivate* d = static_cast<const HybridNetcardEntryPrivate*>(d_item);
    const auto properties = sliceCopy<Vsr::EntityEntryPropertiesPtr>(d->properties);
    // Copying only the Ice handle would leave both entries sharing one data object, and an edit of
    // the clone would change this entry too.
    const auto data = sliceCopy<Vsr::HybridNetcardEntryPtr>(checkedData());
    return new HybridNetcardEntry(new HybridNetcardEntryPrivate(*d, data, properties), parent);
}

} // namespace VsrClient
