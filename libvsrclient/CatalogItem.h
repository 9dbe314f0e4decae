#ifndef VSRCLIENT_CATALOGITEM_H
#define VSRCLIENT_CATALOGITEM_H

#include <common/entries.h>
#include <korrin/accessrights.h>

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace VsrClient
{

// Where a cached catalog item stands with the platform. The catalogs set it
// around their requests; the item only keeps it.
enum SynchronizationStatus
{
    // In step with the platform.
    Synchronized = 0,
    // A request on the item is pending (or a clone job on it runs).
    Synchronizing = 1,
    // The last request on the item failed or was refused.
    SynchronizationFailed = 2
};

// State of one catalog item. Every item class keeps its state in a class
// derived from this one; the most-derived item class creates it.
class CatalogItemPrivate
{
public:
    CatalogItemPrivate();
    // The copy of a clone: status and access lists are taken over, the
    // cloning class puts the copied Slice object in.
    CatalogItemPrivate(const CatalogItemPrivate& other);
    virtual ~CatalogItemPrivate();

    CatalogItemPrivate& operator=(const CatalogItemPrivate&) = delete;

    Vsr::CatalogItemPtr data;
    SynchronizationStatus synchronizationStatus;
    QList<Korrin::AccessControlList> acls;
};

// Client object of one item of a platform catalog: a folder or an entry. It
// wraps the item's Slice object and adds what only the client keeps: the
// synchronization status and the access lists. Setters change the local
// Slice object only and answer 0 (set), 1 (refused) or 2 (unchanged).
class CatalogItem : public QObject
{
    Q_OBJECT

public:
    ~CatalogItem() override;

    // The flags every item class answers, in this order.
    virtual bool isLocked() const = 0;
    virtual bool hasSaveState() const = 0;
    virtual bool isKnownKind() const = 0;
    virtual bool isNew() const = 0;
    virtual bool isDuplicationBlocked() const;
    virtual bool hasLinkedDomains() const = 0;
    virtual bool isLinkedDomain() const = 0;
    virtual void setDefaultValues();
    // An editable copy, parented to parent; with no parent the caller owns
    // it. The copy is registered with no catalog.
    virtual CatalogItem* clone(QObject* parent = nullptr) const = 0;

    qlonglong id() const;
    QString name() const;
    int setName(const QString& name);
    bool changeName(const QString& name);
    QString shortName() const;
    int setShortName(const QString& shortName);
    bool changeShortName(const QString& shortName);
    QString description() const;
    int setDescription(const QString& description);
    bool changeDescription(const QString& description);
    QString creationDate() const;
    QString modificationDate() const;
    QString tagsString() const;
    int setTags(const QString& tags);
    bool changeTags(const QString& tags);
    qlonglong parentId() const;
    void setParentId(qlonglong parentId);
    Korrin::ACLTargetPtr aclTarget() const;

    SynchronizationStatus synchronizationStatus() const;
    void setSynchronizationStatus(SynchronizationStatus status);
    bool isSynchronizing() const;
    QList<Korrin::AccessControlList> acls() const;
    // Two access-control entries are the same when every member is equal.
    static bool sameAccessControlList(const Korrin::AccessControlList& a, const Korrin::AccessControlList& b);
    int setAcls(const QList<Korrin::AccessControlList>& acls);
    void replaceAcls(const QList<Korrin::AccessControlList>& acls);
    void setData(const Vsr::CatalogItemPtr& data);

protected:
    // Takes ownership of d.
    CatalogItem(CatalogItemPrivate& d, QObject* parent);

    // The item's Slice object; throws IceUtil::NullHandleException when the
    // item holds none.
    Vsr::CatalogItemPtr checkedData() const;

    // A deep copy of a Slice object taken as H (null when source is null or
    // the copy is not an H); the clone overrides copy data and properties
    // with it.
    template <typename H, typename S>
    static H sliceCopy(const S& source)
    {
        return source ? H::dynamicCast(source->ice_clone()) : H();
    }

    CatalogItemPrivate* const d_item;

private:
    Q_DISABLE_COPY(CatalogItem)
    Q_DECLARE_PRIVATE_D(d_item, CatalogItem)
};

} // namespace VsrClient

Q_DECLARE_METATYPE(VsrClient::SynchronizationStatus)

#endif // VSRCLIENT_CATALOGITEM_H
