#ifndef VSRCLIENT_ENTRY_H
#define VSRCLIENT_ENTRY_H

#include <libvsrclient/CatalogItem.h>

#include <common/entryproperties.h>

namespace VsrClient
{

class EntryPrivate : public CatalogItemPrivate
{
public:
    EntryPrivate();
    // The copy of a clone: status, access lists and lock state of other,
    // with the copied Slice object and properties given.
    EntryPrivate(const EntryPrivate& other, const Vsr::CatalogItemPtr& data,
                 const Vsr::EntryPropertiesPtr& properties);

    bool locked;
    // A Vsr::LockType value.
    int lockType;
    Vsr::EntryPropertiesPtr properties;
};

// Catalog item of everything that is not a folder: entity entries of every
// kind and topology entries. Adds the UUID and path, the lock state the
// catalogs keep for the entry and the entry's properties as the platform
// describes them.
class Entry : public CatalogItem
{
    Q_OBJECT

public:
    bool isLocked() const override;
    bool hasSaveState() const override;
    bool isKnownKind() const override;
    bool isNew() const override;
    bool hasLinkedDomains() const override;
    bool isLinkedDomain() const override;
    Entry* clone(QObject* parent = nullptr) const override = 0;
    // Called each time new properties have been stored.
    virtual void propertiesUpdated();

    QString uuid() const;
    QString path() const;
    int setPath(const QString& path);
    Vsr::EntryPtr entryPtr() const;

    void setLocked(bool locked);
    int lockType() const;
    void setLockType(int lockType);

    Vsr::EntryPropertiesPtr properties() const;
    // Asks the platform for the entry's properties; the answer is stored
    // later, and dropped when the entry is gone by then.
    void refreshProperties();

public Q_SLOTS:
    void _getPropertiesSlot(::Vsr::EntryPropertiesPtr properties);

protected:
    Entry(EntryPrivate& d, const Vsr::EntryPtr& data, QObject* parent);
    // For a private part that already holds its data.
    Entry(EntryPrivate& d, QObject* parent);

    // The Slice object as an entry; throws IceUtil::NullHandleException when
    // there is none or it is not an entry.
    Vsr::EntryPtr checkedEntry() const;

private:
    Q_DECLARE_PRIVATE_D(d_item, Entry)
};

} // namespace VsrClient

#endif // VSRCLIENT_ENTRY_H
