/*
 * Loads an entity's status and descriptive data with two asynchronous requests and afterwards
 * follows the proxy's change signals. Both answer handlers share one countdown: the success that
 * brings it to zero connects the change signals and emits loaded(), while a failure makes it
 * negative so that loading cannot complete.
 */
#include <libvsrclient/EntityInfo.h>

#include <QDebug>

namespace VsrClient
{

EntityInfo::EntityInfo(QObject* parent)
    : QObject(parent)
    , d(new EntityInfoPrivate)
{
}

EntityInfo::~EntityInfo()
{
    delete d;
}

void EntityInfo::load(qlonglong entityId, QSharedPointer<Vsr::ProxyEntityInfo> proxy)
{
    d->proxy = proxy;
    d->entityId = entityId;
    // Set before the requests go out, one count for each, because the answer handlers decrement
    // it.
    d->pendingLoads = 2;
    d->proxy->begin_getStatus(
        this, [this](Vsr::Status status) { _loadGetStatusSlot(status); },
        [this](QSharedPointer<Ice::Exception> ex) { _loadFailed(ex); });
    d->proxy->begin_infoData(
        this, [this](const Vsr::EntityInfoData& data) { _loadInfoDataSlot(data); },
        [this](QSharedPointer<Ice::Exception> ex) { _loadFailed(ex); });
}

qlonglong EntityInfo::entityId() const { return d->entityId; }
int EntityInfo::status() const { return d->status; }
QString EntityInfo::name() const { return d->data.name; }
QString EntityInfo::description() const { return d->data.toolTip; }
QString EntityInfo::entryType() const { return d->data.entryType; }
QString EntityInfo::domainType() const { return d->data.subType; }

void EntityInfo::_loadGetStatusSlot(Vsr::Status status)
{
    d->status = status;
    _decrementPendingLoads();
}

void EntityInfo::_loadInfoDataSlot(const Vsr::EntityInfoData& data)
{
    d->data = data;
    _decrementPendingLoads();
}

void EntityInfo::_loadFailed(const QSharedPointer<Ice::Exception>& exception)
{
    qCritical() << tr("Could not load the information of entity %1: %2")
                       .arg(d->entityId)
                       .arg(exception ? QString::fromStdString(exception->ice_id()) : QString());
    // Loading has failed for good: the second answer must not finish it.
    const bool wasLoading = d->pendingLoads > 0;
    // With one answer already in, the count goes from 1 to -1 and loadFailed() is emitted; a
    // second failure finds -1 and only logs.
    d->pendingLoads = -1;
    if (wasLoading)
        Q_EMIT loadFailed();
}

void EntityInfo::_decrementPendingLoads()
{
    // After a failure the count is -1, so a late success stores its value but neither decrements
    // nor finishes.
    if (d->pendingLoads <= 0)
        return;
    if (--d->pendingLoads == 0)
        _finishLoad();
}

void EntityInfo::_finishLoadIfDone()
{
    if (d->pendingLoads == 0)
        _finishLoad();
}

void EntityInfo::_finishLoad()
{
    connect(d->proxy.data(), &Vsr::ProxyEntityInfo::statusChanged, this, &EntityInfo::_statusChangedSlot);
    connect(d->proxy.data(), &Vsr::ProxyEntityInfo::entryChanged, this, &EntityInfo::_entryChangedSlot);
    Q_EMIT loaded();
}

void EntityInfo::_statusChangedSlot(Ice::Int status, Ice::Long statusIndex)
{
    // Indexes must rise: after 5, a late 4 or a repeated 5 is dropped, and the initial -1 lets
    // index 0 through.
    if (static_cast<qlonglong>(statusIndex) <= d->statusIndex)
        return;
    d->status = status;
    d->statusIndex = statusIndex;
    Q_EMIT statusChanged();
}

void EntityInfo::_entryChangedSlot(const Vsr::EntityInfoData& data)
{
    // An event that changes none of the four exposed texts is ignored, so entryChanged() stands
    // for a visible difference.
    if (data.name == d->data.name && data.toolTip == d->data.toolTip && data.entryType == d->data.entryType
        && data.subType == d->data.subType)
        return;
    d->data = data;
    Q_EMIT entryChanged();
}

} // namespace VsrClient
