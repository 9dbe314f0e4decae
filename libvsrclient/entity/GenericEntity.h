// The live object of one entity placed in an open topology: it holds the
// entity's Qt proxy, loads the entity's state when the topology hands it the
// proxy, follows the entity's pushes (status with its index, entry, plugs,
// capture jobs, snapshots, remote display) and offers the life-cycle
// requests. Every kind derives from it: the wire directly, the others through
// VsrClient::Entity, which adds the graphical layout. GUI thread only.
#ifndef VSRCLIENT_GENERICENTITY_H
#define VSRCLIENT_GENERICENTITY_H

#include <common/EntityQPrx.h>
#include <common/entity.h>
#include <common/master.h>
#include <common/proxies_entity.h>
#include <common/proxies_tracer.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace VsrClient
{

class Capture;
class EntityEntry;
class Topology;

// State of a live entity; each kind's private part derives from it.
class GenericEntityPrivate
{
public:
    GenericEntityPrivate();
    // Releases the proxies, schedules the entry and its working copy for
    // deletion and deletes the capture objects.
    virtual ~GenericEntityPrivate();

    GenericEntityPrivate(const GenericEntityPrivate&) = delete;
    GenericEntityPrivate& operator=(const GenericEntityPrivate&) = delete;

    qlonglong id = -1;
    Topology* topology = nullptr;
    Vsr::EntityQPrx proxy;
    QSharedPointer<Vsr::ProxyTracer> tracer;
    EntityEntry* entry = nullptr;
    EntityEntry* editableEntry = nullptr;
    int status = Vsr::UNDEFINED;
    Vsr::StatusList allowedStatuses;
    QMap<int, Vsr::Plug> plugs;
    QStringList supportedNodes;
    QHash<int, Capture*> captures;
    QList<int> availableInterfacesForCapture;
    QString nodeName;
    // Capability bits as the platform reports them: 0x01 capture jobs,
    // 0x02 remote display and USB redirection, 0x04 snapshots, 0x08 memory
    // dumps, 0x10 shutdown. The library tests none of them.
    int flags = 0;
    Vsr::RemoteDisplayInfo remoteDisplayInfo;
    qint64 lastStatusIndex = -1;
    int pendingLoads = 0;
    // Why a loading request failed or answered nothing usable; empty when
    // every one answered.
    QString loadError;
    bool remoteDisplayInUse = false;
    // The platform answered the last console request with no console at
    // all: the user may not use it.
    bool remoteDisplayRefused = false;
};

class GenericEntity : public QObject
{
    Q_OBJECT

public:
    ~GenericEntity() override;

    qlonglong id() const;
    EntityEntry* entry() const;
    qlonglong entryId() const;
    // The working copy when there is one, else the entry.
    EntityEntry* currentEntry() const;
    QString name() const;
    // Slice type id of the entry's value, e.g. "::Vsr::DomainEntry".
    QString entryTypeId() const;
    int status() const;
    bool isDefined() const;
    bool isStarted() const;
    Vsr::StatusList allowedStatuses() const;
    QStringList supportedNodes() const;
    QString nodeName() const;
    int flags() const;

    // Plugs: all of them, the free ones, and the free ones' labels.
    QMap<int, Vsr::Plug> plugs() const;
    QMap<int, Vsr::Plug> availablePlugs() const;
    virtual QMap<int, QString> availablePlugLabels() const;

    // Capture interfaces and jobs.
    QList<int> availableInterfacesForCapture() const;
    QHash<int, Capture*> captures() const;
    Capture* capture(int captureId) const;
    bool hasRunningCaptures() const;

    bool isRemoteDisplayInUse() const;
    // Whether the platform refused the last console request of this client
    // (an answer without any console): the user may not use the console.
    // Forgotten when the rights may have changed.
    bool isRemoteDisplayRefused() const;
    void forgetRemoteDisplayRefusal();

    // Asks the console's connection information for the user; `callback`
    // receives it (a Vsr::RemoteDisplayInfo) once stored. A SPICE console is
    // reached through the address the session logged in to. The stored copy
    // keeps no password: only the callback gets it. An answer without any
    // console is the platform's refusal: it is reported as requestFailed()
    // before the callback runs.
    template <typename F>
    void getRemoteDisplayInfo(F callback)
    {
        GenericEntityPrivate* const d = d_ptr;
        d->proxy->begin_getRemoteDisplayInfo(this, [this, callback](Vsr::RemoteDisplayInfo info) mutable {
            callback(_storeRemoteDisplayInfo(info));
        });
    }
    // The same; `failure` (no argument) runs instead when the request
    // fails, after the failure is logged and reported.
    template <typename F, typename G>
    void getRemoteDisplayInfo(F callback, G failure)
    {
        GenericEntityPrivate* const d = d_ptr;
        d->proxy->begin_getRemoteDisplayInfo(
            this,
            [this, callback](Vsr::RemoteDisplayInfo info) mutable { callback(_storeRemoteDisplayInfo(info)); },
            [this, failure](QSharedPointer<Ice::Exception> exception) mutable {
                _remoteDisplayInfoFailed(exception);
                failure();
            });
    }

    // Asks the platform to make every open display of the entity read-only;
    // `callback` receives the bool answer.
    template <typename F>
    void setAllDisplaysAsRO(F callback)
    {
        d_ptr->proxy->begin_setAllDisplaysAsRO(this, [callback](bool result) mutable { callback(result); });
    }

    // Life-cycle requests, checked against the cached status first. A
    // request the platform refuses or that fails is logged and reported by
    // requestFailed().
    virtual void define(QString node);
    virtual void start();
    virtual void shutdown();
    virtual void stop();
    virtual void undefine();
    virtual void remove();

    virtual void createCaptureJob(Vsr::CaptureJobOptions options);

    // Stores the status and emits statusChanged(); returns false when it
    // sent a node-name request whose answer goes to `onNodeName`.
    virtual bool setStatus(int status, QObject* receiver, std::function<void(QString)> onNodeName);
    // Builds the entry object from the entry's value.
    virtual void setEntry(Vsr::EntityEntryPtr entry);

    // The working copy of the entry, cloned from it on first use.
    EntityEntry* editableEntry();
    void discardEditableEntry();
    // Sends the given entry's value; the change comes back as an entry push.
    void updateEntry(EntityEntry* entry);
    void rename(QString name);

    void emitRefreshed();

    void addSupportedNode(QString node);
    void removeSupportedNode(QString node);
    void refreshSupportedNodes();
    void setNodeName(QString name);

    // Loads the entity from its proxy; the open topology calls it once.
    // loaded() follows once every loading request has answered or failed.
    virtual void _load(Vsr::EntityQPrx proxy, Topology* topology);
    // Empty unless a loading request failed: then the entity is loaded with
    // an error, and its state is incomplete.
    QString loadError() const;

    // What a failed request's exception gives as the cause: a platform
    // error's message, else the exception's own description.
    static QString failureReason(const QSharedPointer<Ice::Exception>& exception);

Q_SIGNALS:
    void loaded();
    void refreshed(VsrClient::GenericEntity* entity);
    void entryChanged(VsrClient::GenericEntity* entity);
    void statusChanged(VsrClient::GenericEntity* entity);
    void captureJobUseInterface(Ice::Int captureId);
    void captureJobReleasedInterface(Ice::Int captureId);
    void createCaptureJobFailed(QString message);
    void availableInterfacesForCaptureChanged(QList<int> interfaces);
    void removeCaptureFiles(Ice::Int captureId);
    void currentSnapshotChanged(::Vsr::Snapshot snapshot);
    void snapshotDeleted(QString snapshotName);
    void remoteDisplayTaken();
    void remoteDisplayReleased();
    // A request the user made on the entity (a life-cycle request, its
    // console) was refused or failed, and has been logged: `message` says
    // which ("Unable to stop entity %1"), `reason` what the platform gave
    // as the cause, or that it gave none.
    void requestFailed(VsrClient::GenericEntity* entity, QString message, QString reason);

protected:
    GenericEntity(GenericEntityPrivate& d, QObject* parent);

    virtual void _finishLoad();
    // One loading answer done; finishes loading with the last one.
    void _decrementPendingLoads();
    void _finishLoadIfDone();
    // The failure handler of a loading request: logs the failure, then
    // counts it as an answer that leaves the entity loaded with an error.
    std::function<void(QSharedPointer<Ice::Exception>)> _loadFailureHandler(const char* operation);
    void _loadAnswerFailed(const QString& reason);

    // A request answered false: logs the message (critical) and reports it.
    void _requestRefused(const QString& message);
    // The failure handler of a request: logs the failure as the binding's
    // default handler does, then reports the message that `message` gives
    // with the exception's reason.
    std::function<void(QSharedPointer<Ice::Exception>)> _requestFailureHandler(const char* operation,
                                                                                std::function<QString()> message);
    void _reportRequestFailure(const QString& message, const QString& reason);

    GenericEntityPrivate* const d_ptr;

protected Q_SLOTS:
    void entryUpdatedSlot(::Vsr::EntityEntryPtr entry);
    void _loadIdSlot(::Ice::Long entityId);
    void _loadEntrySlot(::Vsr::EntityEntryPtr entry);
    void _loadStatusSlot(::Vsr::Status currentStatus);
    void _loadAllowedStatusesSlot(::Vsr::StatusList allowedStatus);
    void _loadPlugsSlot(::Vsr::PlugMap plugMap);
    void _loadAvailablePlugsForCaptureSlot(::Korrin::IntList interfaceList);
    void _loadFlagsSlot(::Ice::Int flags);
    void _loadTracerSlot(::Vsr::TracerPrx tracerProxy);
    void _loadEntryNodeInfoMapSlot(::Vsr::NodeInfoMap nodeMap);
    void _loadNodeNameSlot(QString nodeName);
    void _defineSlot(bool result);
    void _defineFailedSlot(QSharedPointer<Ice::Exception> exception);
    void _undefineSlot(bool result);
    void _startSlot(bool result);
    void _startFailedSlot(QSharedPointer<Ice::Exception> exception);
    void _stopSlot(bool result);
    void _shutdownSlot(bool result);
    void _removeSlot(bool result);
    void _getNodeNameSlot(QString nodeName);
    void _getEntryNodeInfoMap(::Vsr::NodeInfoMap nodeMap);
    void _getCaptureSlot(Vsr::CapturePrx prx, int captureId);
    void _capturableInterfacesListChangedSlot(::Korrin::IntList interfaceList);
    void _entryChangedSlot();
    void _downloadCapture(Ice::Int captureId);
    void _captureJobDeletedSlot(Ice::Int captureId);
    void _interfaceReleasedSlot(Ice::Int captureId);
    void _plugListChangedSlot(::Vsr::PlugMap plugMap);
    void _plugReleasedSlot(Ice::Long plugId);
    void _plugUsedSlot(Ice::Long plugId);
    void _statusChangedSlot(Ice::Int status, Ice::Long index);
    void _allowedStatusChangedSlot();
    void _createCaptureJobSlot(int captureId);
    void _createCaptureJobFailedSlot(QSharedPointer<Ice::Exception> exception);
    void _remoteDisplayTaken();
    void _remoteDisplayReleased();

private:
    void _loadCapturesSlot(const Korrin::IntList& captureIds);
    void _loadRemoteDisplayInUseSlot(bool inUse);
    void _fetchCapture(int captureId);
    Vsr::RemoteDisplayInfo _storeRemoteDisplayInfo(Vsr::RemoteDisplayInfo info);
    void _remoteDisplayInfoFailed(const QSharedPointer<Ice::Exception>& exception);
    void _setRemoteDisplayRefused(bool refused);
};

} // namespace VsrClient

#endif
