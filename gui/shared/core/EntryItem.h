// The answers of a model row that shows one catalog item (a folder, an
// entity entry or a topology entry): cell texts, icon, tool tip, font,
// colour, flags, edits and the entry's state roles. The item reads the
// wrapped entry afresh each time; the catalog owns the entry and keeps the
// same object when it changes.
#ifndef CPN_ENTRYITEM_H
#define CPN_ENTRYITEM_H

#include <QModelIndex>
#include <QObject>
#include <QPixmap>
#include <QVariant>

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class EntryItem : public QObject
{
    Q_OBJECT

public:
    // The state roles answered for every column.
    enum Role
    {
        EntryIdRole = Qt::UserRole + 10,
        LockedRole = Qt::UserRole + 11,
        SavedStateRole = Qt::UserRole + 12,
        KnownKindRole = Qt::UserRole + 13,
        SynchronizationStatusRole = Qt::UserRole + 14,
        SynchronizingRole = Qt::UserRole + 15,
        EntityRecordFlagRole = Qt::UserRole + 16,
        LinkedClonesRole = Qt::UserRole + 17,
        LinkedCloneRole = Qt::UserRole + 18
    };

    // Columns: 0 name, 1 short name, 2 description, 3 tags, 4 UUID.
    EntryItem(VsrClient::CatalogItem* entry, QObject* parent = nullptr);
    ~EntryItem() override;

    // The same signatures as Cpn::TreeModelItem's, so that a row class
    // deriving from both overrides both with one function.
    virtual int columnCount() const;
    virtual Qt::ItemFlags flags(const QModelIndex& index) const;
    virtual QVariant data(int column, int role) const;
    // Edits the local entry only (Qt::EditRole, columns 0 to 3); true when
    // the value was set.
    virtual bool setData(int column, const QVariant& value, int role);
    // The picture of column 0; null here.
    virtual QPixmap pixmap() const;

    VsrClient::CatalogItem* entry() const;
    qlonglong entryId() const;
    QString entryName() const;
    QString entryShortName() const;
    QString entryDescription() const;
    QString entryTags() const;
    // Empty for a folder.
    QString entryUuid() const;
    bool isLocked() const;
    bool hasSavedState() const;
    bool isKnownKind() const;
    int synchronizationStatus() const;
    bool isSynchronizing() const;
    bool entityRecordFlag() const;
    bool hasLinkedClones() const;
    bool isLinkedClone() const;
    // Rich text: the name line, then the description and tags lines when
    // they are not empty; every value escaped.
    QString toolTip() const;

private:
    VsrClient::CatalogItem* _entry;
};

} // namespace Cpn

#endif // CPN_ENTRYITEM_H
