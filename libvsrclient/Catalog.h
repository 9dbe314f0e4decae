// Common base of the client's entity and topology catalogs: the start of the
// loading handshake (locked entries first, then the entry ids), the table of
// locked entries kept up to date by the lock pushes, and sending an item's
// access control lists to the platform.
#ifndef LIBVSRCLIENT_CATALOG_H
#define LIBVSRCLIENT_CATALOG_H

#include <common/proxies_catalog.h>

#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace VsrClient
{

class CatalogItem;
class Session;

// State shared by both catalogs; the catalogs' own private parts derive
// from it.
class CatalogPrivate : public QObject
{
public:
    CatalogPrivate();
    ~CatalogPrivate() override;

    // Entry id to lock type (a Vsr::LockType value).
    QHash<qlonglong, int> lockedEntries;
    // Answers still awaited while the catalog loads; the subclass reports
    // loaded() when it returns to 0.
    int outstandingAnswers = 0;
    QSharedPointer<Vsr::ProxyCatalog> catalogProxy;
};

class Catalog : public QObject
{
    Q_OBJECT

public:
    ~Catalog() override;

    // Replaces the kept catalog proxy; each subclass hands its own proxy in
    // when it starts loading.
    void setCatalogProxy(QSharedPointer<Vsr::ProxyCatalog> proxy);

    // The lock type the platform reported for the entry, 0 when not locked.
    int entryLockType(qlonglong id) const;
    bool isEntryLocked(qlonglong id) const;

    // Sends the item's access control lists and deletes the item at once.
    // Pass an edited copy made with clone(), never a cached item.
    void setACLsForCatalogItem(VsrClient::CatalogItem* item);

    virtual QSharedPointer<Vsr::ProxyCatalog> catalogProxy() const = 0;

Q_SIGNALS:
    void updateACLFailed(QString errorMessage);
    // A request on the item was refused or failed: reason says so, in the
    // user's language. The item, when cached, shows SynchronizationFailed.
    void requestFailed(qlonglong itemId, QString reason);

protected Q_SLOTS:
    virtual void _entryChangedSlot(Ice::Long entryID) = 0;
    virtual void _entryRemovedSlot(Ice::Long entryID) = 0;
    virtual void _entryAddedSlot(Ice::Long entryID) = 0;
    virtual void _entryLockedSlot(Ice::Long entryID, Ice::Int lockType);
    virtual void _entryUnlockedSlot(Ice::Long entryID);
    virtual void _getLockedEntriesSlot(::Vsr::LockTypeLongHash lockedEntries);
    virtual void _getEntriesSlot(::Korrin::LongList entryList);

protected:
    Catalog(CatalogPrivate& d, VsrClient::Session* parent);

    // Starts the loading handshake: asks the locked entries, then the entry
    // ids, then hands the ids to _loadEntries.
    virtual void _requestEntries();
    virtual void _loadEntries(Korrin::LongList ids) = 0;
    // Puts the lock state on the cached entry (if any) and announces it.
    virtual void _setEntryLocked(qlonglong id, bool locked) = 0;

    // The text reported for a failed ACL update: the message of a
    // Vsr::RightError, else "Unknown error: " and the exception's text.
    static QString aclErrorText(const QSharedPointer<Ice::Exception>& exception);

    CatalogPrivate* const d_ptr;

private:
    Q_DISABLE_COPY(Catalog)

    // Entries whose unlock push arrived before their lock push.
    QVector<qlonglong> m_earlyUnlocks;
};

}

#endif
