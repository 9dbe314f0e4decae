/*
 * Wraps a Slice folder as a catalog item whose lock, save-state and linked-domain answers are
 * constantly false. Among these queries only isNew() looks at the data, an id of 0 marking a new
 * folder. clone() copies the Slice folder first and then builds the new item around that copy.
 */
#include <libvsrclient/FolderEntry.h>

namespace VsrClient
{

FolderEntryPrivate::FolderEntryPrivate() = default;

FolderEntryPrivate::FolderEntryPrivate(const FolderEntryPrivate& other, const Vsr::FolderPtr& data)
    : CatalogItemPrivate(other)
{
    this->data = data;
}

FolderEntry::FolderEntry(const Vsr::FolderPtr& data, QObject* parent)
    : CatalogItem(*new FolderEntryPrivate, parent)
{
    Q_D(FolderEntry);
    d->data = data;
}

FolderEntry::FolderEntry(FolderEntryPrivate& d, QObject* parent)
    : CatalogItem(d, parent)
{
}

bool FolderEntry::isLocked() const
{
    return false;
}

bool FolderEntry::hasSaveState() const
{
    return false;
}

bool FolderEntry::isKnownKind() const
{
    return true;
}

bool FolderEntry::isNew() const
{
    return id() == 0;
}

bool FolderEntry::hasLinkedDomains() const
{
    return false;
}

bool FolderEntry::isLinkedDomain() const
{
    return false;
}

FolderEntry* FolderEntry::clone(QObject* parent) const
{
    Q_D(const FolderEntry);
    const Vsr::FolderPtr copy = sliceCopy<Vsr::FolderPtr>(checkedData());
    return new FolderEntry(*new FolderEntryPrivate(*d, copy), parent);
}

Vsr::FolderPtr FolderEntry::folderPtr() const
{
    Q_D(const FolderEntry);
    // Gives a null handle when the stored data is empty or is not a folder.
    return Vsr::FolderPtr::dynamicCast(d->data);
}

} // namespace VsrClient
