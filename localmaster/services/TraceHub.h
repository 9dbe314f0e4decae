// The tracers of the platform, one per source, made at the first trace or
// request of that source. "master" is the master's own.
#pragma once

#include <localmaster/core/Contracts.h>

#include <QMap>
#include <QObject>

namespace LocalMaster
{

class Platform;
class TracerI;

class TraceHub : public QObject, public TraceSink
{
    Q_OBJECT

public:
    static const char* const MasterSource;

    explicit TraceHub(Platform& platform, QObject* parent = nullptr);
    ~TraceHub() override;

    void trace(const QString& source, const QString& message) override;
    Vsr::TracerPrx tracerFor(const QString& source) override;

    /// The servant of source, made when missing.
    TracerI* tracer(const QString& source);
    /// True when the caller may hear the traces of source: those of the
    /// master go to every session, those of a topology ("topology.<id>")
    /// or an entity ("entity.<id>") to whoever may read it.
    bool mayListen(const QString& source, const Ice::Current& current) const;

private:
    Platform& _platform;
    QMap<QString, TracerI*> _tracers;
    QMap<QString, Vsr::TracerPrx> _proxies;
};

} // namespace LocalMaster
