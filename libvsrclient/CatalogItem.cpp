/*
 * Implements the state that all catalog items share, on top of a Slice object that can be replaced
 * or absent. Platform data is reached through checkedData, which throws when there is no object,
 * while the status and the access lists live in the private part and work without one. The setters
 * with an int answer compare first and write only on a difference, and the bool variants reduce
 * that answer to whether something was written. Nothing here sends a request or emits a signal, so
 * a caller that changes an item has to see to both.
 */
#include <libvsrclient/CatalogItem.h>

#include <IceUtil/Exception.h>

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace VsrClient
{

namespace
{

// Registered by name during static initialization, so that the status can be passed in queued
// signal connections.
const int registeredSynchronizationStatus =
    qRegisterMetaType<VsrClient::SynchronizationStatus>("VsrClient::SynchronizationStatus");

// Converts UTC milliseconds to local time in the system locale's short format. The value 0 gives
// the start of 1970 in UTC, shifted to the local zone.
QString localDateTime(qint64 msecsSinceEpoch)
{
    return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime(),
                                      QLocale::ShortFormat);
}

} // namespace

CatalogItemPrivate::CatalogItemPrivate()
    : synchronizationStatus(Synchronized)
{
}

// data is deliberately left null here: copying the handle would make the clone and the original
// share one Slice object, and edits to the clone would reach the original.
CatalogItemPrivate::CatalogItemPrivate(const CatalogItemPrivate& other)
    : synchronizationStatus(other.synchronizationStatus)
    , acls(other.acls)
{
}

CatalogItemPrivate::~CatalogItemPrivate() = default;

CatalogItem::CatalogItem(CatalogItemPrivate& d, QObject* parent)
    : QObject(parent)
    , d_item(&d)
{
    Q_UNUSED(registeredSynchronizationStatus)
}

CatalogItem::~CatalogItem()
{
    // The destructor of the private part is virtual, so this also frees the state added by derived
    // item classes.
    delete d_item;
}

bool CatalogItem::isDuplicationBlocked() const
{
    return false;
}

void CatalogItem::setDefaultValues()
{
}

Vsr::CatalogItemPtr CatalogItem::checkedData() const
{
    Q_D(const CatalogItem);
    if (!d->data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return d->data;
}

qlonglong CatalogItem::id() const
{
    return checkedData()->id;
}

QString CatalogItem::name() const
{
    return checkedData()->name;
}

int CatalogItem::setName(const QString& name)
{
    const Vsr::CatalogItemPtr data = checkedData();
    // The comparison comes before the check for blanks, so a blank name that is already stored
    // answers 2, not 1. An accepted name is stored as given, with its outer spaces.
    if (data->name == name)
        return 2;
    if (name.trimmed().isEmpty())
        return 1;
    data->name = name;
    return 0;
}

bool CatalogItem::changeName(const QString& name)
{
    return setName(name) == 0;
}

QString CatalogItem::shortName() const
{
    return checkedData()->shortName;
}

int CatalogItem::setShortName(const QString& shortName)
{
    const Vsr::CatalogItemPtr data = checkedData();
    if (data->shortName == shortName)
        return 2;
    data->shortName = shortName;
    return 0;
}

bool CatalogItem::changeShortName(const QString& shortName)
{
    return setShortName(shortName) == 0;
}

QString CatalogItem::description() const
{
    return checkedData()->description;
}

int CatalogItem::setDescription(const QString& description)
{
    const Vsr::CatalogItemPtr data = checkedData();
    if (data->description == description)
        return 2;
    data->description = description;
    return 0;
}

bool CatalogItem::changeDescription(const QString& description)
{
    return setDescription(description) == 0;
}

QString CatalogItem::creationDate() const
{
    return localDateTime(checkedData()->createdOn);
}

QString CatalogItem::modificationDate() const
{
    return localDateTime(checkedData()->modifiedOn);
}

QString CatalogItem::tagsString() const
{
    return checkedData()->tags.join(QStringLiteral(", "));
}

int CatalogItem::setTags(const QString& tags)
{
    const Vsr::CatalogItemPtr data = checkedData();
    QStringList list = tags.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // tagsString() joins with a comma and a space, so the parts must be trimmed before they are
    // compared. The tags "a" and "b" are shown as "a, b", split into "a" and " b", and after
    // trimming equal the stored list, which answers 2.
    for (QString& tag : list)
        tag = tag.trimmed();
    if (list == data->tags)
        return 2;
    data->tags = list;
    return 0;
}

bool CatalogItem::changeTags(const QString& tags)
{
    return setTags(tags) == 0;
}

qlonglong CatalogItem::parentId() const
{
    return checkedData()->parentId;
}

void CatalogItem::setParentId(qlonglong parentId)
{
    checkedData()->parentId = parentId;
}

// Unlike the accessors built on checkedData(), this returns null for an item without data instead
// of throwing.
Korrin::ACLTargetPtr CatalogItem::aclTarget() const
{
    Q_D(const CatalogItem);
    return d->data;
}

SynchronizationStatus CatalogItem::synchronizationStatus() const
{
    Q_D(const CatalogItem);
    return d->synchronizationStatus;
}

void CatalogItem::setSynchronizationStatus(SynchronizationStatus status)
{
    Q_D(CatalogItem);
    d->synchronizationStatus = status;
}

bool CatalogItem::isSynchronizing() const
{
    Q_D(const CatalogItem);
    return d->synchronizationStatus == Synchronizing;
}

bool CatalogItem::sameAccessControlList(const Korrin::AccessControlList& a, const Korrin::AccessControlList& b)
{
    return a.target == b.target && a.subject == b.subject && a.rights == b.rights
           && a.hSetId == b.hSetId;
}

QList<Korrin::AccessControlList> CatalogItem::acls() const
{
    Q_D(const CatalogItem);
    return d->acls;
}

int CatalogItem::setAcls(const QList<Korrin::AccessControlList>& acls)
{
    Q_D(CatalogItem);
    // A list of another length is a change in any case, so the search through the entries runs
    // only for equal lengths.
    if (acls.size() == d->acls.size()) {
        // The same lists in any order count as unchanged.
        bool same = true;
        for (const Korrin::AccessControlList& kept : qAsConst(d->acls)) {
            const bool found = std::any_of(acls.cbegin(), acls.cend(),
                [&kept](const Korrin::AccessControlList& acl) { return sameAccessControlList(kept, acl); });
            if (!found) {
                same = false;
                break;
            }
        }
        if (same)
            return 2;
    }
    d->acls = acls;
    return 0;
}

// Stores the lists without comparing their entries and gives no answer; only a call with the
// item's own list is skipped.
void CatalogItem::replaceAcls(const QList<Korrin::AccessControlList>& acls)
{
    Q_D(CatalogItem);
    if (&acls != &d->acls)
        d->acls = acls;
}

// Takes over the handle, not a copy, so the item and the caller then share the object. Null is
// accepted and makes later calls that use checkedData() throw.
void CatalogItem::setData(const Vsr::CatalogItemPtr& data)
{
    Q_D(CatalogItem);
    if (d->data != data)
        d->data = data;
}

} // namespace VsrClient
