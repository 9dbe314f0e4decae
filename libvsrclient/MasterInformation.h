// The details of the platform master: its name, version, machine and
// service, loaded once from the master's Qt proxy; it also builds the Qt
// proxy of the master's tracer.
#ifndef VSRCLIENT_MASTERINFORMATION_H
#define VSRCLIENT_MASTERINFORMATION_H

#include <libvsrclient/ServiceDetails.h>

#include <common/tracer.h>

namespace Vsr
{
class ProxyMaster;
class ProxyTracer;
}

namespace VsrClient
{

class MasterInformationPrivate;

class MasterInformation : public ServiceDetails
{
    Q_OBJECT

public:
    explicit MasterInformation(QObject* parent);
    ~MasterInformation() override;

    // Starts the five requests of the initial loading; called once.
    void load(QSharedPointer<Vsr::ProxyMaster> master);

    // The master tracer's Qt proxy; null before its answer.
    QSharedPointer<Vsr::ProxyTracer> tracerProxy() const;

Q_SIGNALS:
    void loaded();

public Q_SLOTS:
    void requestSystemInfo() override;
    void requestServiceInfo() override;

private Q_SLOTS:
    void _loadNameSlot(QString name);
    void _loadVersionInfoSlot(::Korrin::VersionInfo versionInformation);
    void _loadSystemInfoSlot(::Korrin::SystemInfo systemInformation);
    void _loadServiceInfoSlot(::Korrin::ServiceInfo serviceInformation);
    void _loadTracerSlot(::Vsr::TracerPrx tracerPrx);
    // A failed request of the initial loading: logged, and counted as
    // answered so that loading completes.
    void _loadFailedSlot(QSharedPointer<Ice::Exception> exception);

private:
    MasterInformationPrivate* d() const;
    void answerReceived();
};

} // namespace VsrClient

#endif
