#include <libvsrclient/Catalog.h>

#include <libvsrclient/CatalogItem.h>
#include <libvsrclient/Session.h>

#include <common/exceptions.h>

#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>

namespace VsrClient
{

CatalogPrivate::CatalogPrivate() = default;

CatalogPrivate::~CatalogPrivate() = default;

Catalog::Catalog(CatalogPrivate& d, VsrClient::Session* parent) :
    QObject(parent),
    d_ptr(&d)
{
}

Catalog::~Catalog()
{
    delete d_ptr;
}

void Catalog::setCatalogProxy(QSharedPointer<Vsr::ProxyCatalog> proxy)
{
    d_ptr->catalogProxy = proxy;
}

int Catalog::entryLockType(qlonglong id) const
{
    return d_ptr->lockedEntries.value(id, 0);
}

bool Catalog::isEntryLocked(qlonglong id) const
{
    return d_ptr->lockedEntries.contains(id);
}

void Catalog::setACLsForCatalogItem(VsrClient::CatalogItem* item)
{
    if(!item)
    {
        return;
    }
    const qlonglong id = item->id();
    const Korrin::ACLList acls = item->acls();
    // The request carries copies of the id and the lists: the item is not
    // needed any more.
    delete item;

    const QSharedPointer<Vsr::ProxyCatalog> proxy = d_ptr->catalogProxy;
    if(!proxy)
    {
        qWarning() << tr("Catalog item '%1' ACLs update failed").arg(id);
        return;
    }
    proxy->begin_setACLsForCatalogItem(
        id, acls, this,
        [this, id](bool ok) {
            if(!ok)
            {
                const QString reason = tr("Catalog item '%1' ACLs update failed").arg(id);
                qCritical() << reason;
                Q_EMIT requestFailed(id, reason);
            }
        },
        [this](QSharedPointer<Ice::Exception> exception) {
            Q_EMIT updateACLFailed(aclErrorText(exception));
        });
}

QString Catalog::aclErrorText(const QSharedPointer<Ice::Exception>& exception)
{
    if(const Vsr::RightError* rightError = dynamic_cast<const Vsr::RightError*>(exception.data()))
    {
        return rightError->message;
    }
    return tr("Unknown error: %1").arg(QIceCallFailureLogger::exceptionText(exception));
}

void Catalog::_entryLockedSlot(Ice::Long entryID, Ice::Int lockType)
{
    const qlonglong id = entryID;
    // A second lock push keeps the lock type of the first.
    if(!d_ptr->lockedEntries.contains(id))
    {
        d_ptr->lockedEntries.insert(id, lockType);
    }
    _setEntryLocked(id, true);

    // The unlock of this lock overtook it: the lock is over already, and
    // the table says so too, so that entries made later start unlocked.
    if(m_earlyUnlocks.contains(id))
    {
        m_earlyUnlocks.removeAll(id);
        d_ptr->lockedEntries.remove(id);
        _setEntryLocked(id, false);
    }
}

void Catalog::_entryUnlockedSlot(Ice::Long entryID)
{
    const qlonglong id = entryID;
    if(d_ptr->lockedEntries.contains(id))
    {
        d_ptr->lockedEntries.remove(id);
    }
    else
    {
        m_earlyUnlocks.append(id);
    }
    _setEntryLocked(id, false);
}

void Catalog::_getLockedEntriesSlot(::Vsr::LockTypeLongHash lockedEntries)
{
    QHash<qlonglong, int> table;
    for(auto it = lockedEntries.constBegin(); it != lockedEntries.constEnd(); ++it)
    {
        table.insert(it.key(), static_cast<int>(it.value()));
    }
    d_ptr->lockedEntries = table;

    const QSharedPointer<Vsr::ProxyCatalog> proxy = catalogProxy();
    // A failed request counts as answered: loading goes on without entries.
    proxy->begin_getEntries(
        this, [this](::Korrin::LongList entryList) { _getEntriesSlot(entryList); },
        [this](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getEntries", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _getEntriesSlot(::Korrin::LongList());
        });
}

void Catalog::_getEntriesSlot(::Korrin::LongList entryList)
{
    --d_ptr->outstandingAnswers;
    _loadEntries(entryList);
}

void Catalog::_requestEntries()
{
    ++d_ptr->outstandingAnswers;
    const QSharedPointer<Vsr::ProxyCatalog> proxy = catalogProxy();
    // A failed request counts as answered: the entries are still asked for,
    // with an empty table of locks.
    proxy->begin_getLockedEntries(
        this, [this](::Vsr::LockTypeLongHash lockedEntries) { _getLockedEntriesSlot(lockedEntries); },
        [this](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getLockedEntries", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _getLockedEntriesSlot(::Vsr::LockTypeLongHash());
        });
}

}
