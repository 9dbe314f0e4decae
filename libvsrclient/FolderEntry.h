/*
 * Declares the folder variant of CatalogItem together with its private part, which adds no fields
 * of its own but can be copied around a different Slice folder, as clone() needs.
 */
#ifndef VSRCLIENT_FOLDERENTRY_H
#define VSRCLIENT_FOLDERENTRY_H

#include <libvsrclient/CatalogItem.h>

namespace VsrClient
{

class FolderEntryPrivate : public CatalogItemPrivate
{
public:
    FolderEntryPrivate();
    // Copies the base part of other but holds data as its folder.
    FolderEntryPrivate(const FolderEntryPrivate& other, const Vsr::FolderPtr& data);
};

// Client object of one folder of the entity catalog.
class FolderEntry : public CatalogItem
{
    Q_OBJECT

public:
    FolderEntry(const Vsr::FolderPtr& data, QObject* parent);

    bool isLocked() const override;
    bool hasSaveState() const override;
    bool isKnownKind() const override;
    bool isNew() const override;
    bool hasLinkedDomains() const override;
    bool isLinkedDomain() const override;
    FolderEntry* clone(QObject* parent = nullptr) const override;

    Vsr::FolderPtr folderPtr() const;

protected:
    // For a private part that already holds its folder, as clone() builds it.
    FolderEntry(FolderEntryPrivate& d, QObject* parent);

private:
    Q_DECLARE_PRIVATE_D(d_item, FolderEntry)
};

} // namespace VsrClient

#endif // VSRCLIENT_FOLDERENTRY_H
