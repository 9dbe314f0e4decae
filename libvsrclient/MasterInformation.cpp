/*
 * Collects the master's details through five asynchronous requests that share one countdown. An
 * answer stores its part and counts down, a failure is passed on to the inherited handler and
 * counts down too, and the last of the five emits loaded(). Later requests for system and service
 * information go to inherited slots and leave the countdown alone.
 */
#include <libvsrclient/MasterInformation.h>

#include <common/proxies_master.h>
#include <common/proxies_tracer.h>

#include <QDebug>

namespace VsrClient
{

class MasterInformationPrivate : public ServiceDetailsPrivate
{
public:
    QSharedPointer<Vsr::ProxyMaster> master;
    QSharedPointer<Vsr::ProxyTracer> tracer;
    int pendingAnswers = 0;
};

MasterInformation::MasterInformation(QObject* parent) : ServiceDetails(new MasterInformationPrivate, parent)
{
}

MasterInformation::~MasterInformation() = default;

MasterInformationPrivate* MasterInformation::d() const
{
    // The cast holds because the constructor hands the base a MasterInformationPrivate.
    return static_cast<MasterInformationPrivate*>(d_ptr);
}

void MasterInformation::load(QSharedPointer<Vsr::ProxyMaster> master)
{
    d()->master = master;
    // Set before the requests go out, since answerReceived() drops an answer that finds the count
    // at 0.
    d()->pendingAnswers = 5;
    if (!master) {
        qWarning().noquote() << tr("The platform master's details can not be loaded without its proxy");
        // One pretended answer completes the loading, so loaded() is emitted before load()
        // returns; connect to it beforehand.
        d()->pendingAnswers = 1;
        answerReceived();
        return;
    }
    master->begin_getName(this, &MasterInformation::_loadNameSlot, this, &MasterInformation::_loadFailedSlot);
    master->begin_getVersionInfo(this, &MasterInformation::_loadVersionInfoSlot, this,
                                 &MasterInformation::_loadFailedSlot);
    master->begin_getSystemInfo(this, &MasterInformation::_loadSystemInfoSlot, this,
                                &MasterInformation::_loadFailedSlot);
    master->begin_getServiceInfo(this, &MasterInformation::_loadServiceInfoSlot, this,
                                 &MasterInformation::_loadFailedSlot);
    master->begin_getTracer(this, &MasterInformation::_loadTracerSlot, this, &MasterInformation::_loadFailedSlot);
}

QSharedPointer<Vsr::ProxyTracer> MasterInformation::tracerProxy() const
{
    return d()->tracer;
}

void MasterInformation::requestSystemInfo()
{
    if (d()->master) {
        d()->master->begin_getSystemInfo(this, &MasterInformation::_getSystemInfoSlot, this,
                                         &MasterInformation::_remoteMethodFailedSlot);
    }
}

void MasterInformation::requestServiceInfo()
{
    if (d()->master) {
        d()->master->begin_getServiceInfo(this, &MasterInformation::_getServiceInfoSlot, this,
                                          &MasterInformation::_remoteMethodFailedSlot);
    }
}

void MasterInformation::_loadNameSlot(QString name)
{
    d()->name = name;
    answerReceived();
}

void MasterInformation::_loadVersionInfoSlot(::Korrin::VersionInfo versionInformation)
{
    d()->versionInformation = versionInformation;
    answerReceived();
}

void MasterInformation::_loadSystemInfoSlot(::Korrin::SystemInfo systemInformation)
{
    d()->systemInformation = systemInformation;
    answerReceived();
}

void MasterInformation::_loadServiceInfoSlot(::Korrin::ServiceInfo serviceInformation)
{
    d()->serviceInformation = serviceInformation;
    answerReceived();
}

void MasterInformation::_loadTracerSlot(::Vsr::TracerPrx tracerPrx)
{
    // A null tracer or a missing session adapter still counts as an answer, so tracerProxy() can
    // be null even after loaded().
    if (!tracerPrx) {
        qWarning().noquote() << tr("The platform master gave no tracer");
    } else if (const Ice::ObjectAdapterPtr adapter = sessionObjectAdapter()) {
        d()->tracer = QSharedPointer<Vsr::ProxyTracer>(new Vsr::ProxyTracer(tracerPrx, adapter), deleteQIceObjectProxy);
    }
    answerReceived();
}

void MasterInformation::_loadFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    _remoteMethodFailedSlot(exception);
    answerReceived();
}

void MasterInformation::answerReceived()
{
    // An answer beyond the expected number must not push the count below zero or emit loaded()
    // again.
    if (d()->pendingAnswers <= 0) {
        return;
    }
    // The comparison sees the value before the decrement: five answers see 5, 4, 3, 2 and 1, and
    // the fifth leaves 0 and emits.
    if (d()->pendingAnswers-- == 1) {
        emit loaded();
    }
}

} // namespace VsrClient
