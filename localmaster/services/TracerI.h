// The trace channel of one source (the master, an entity or a topology):
// each trace goes to the subscribed clients as newTrace and is kept in a
// short history.
#pragma once

#include <common/qiceobj_tracer.h>

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

namespace LocalMaster
{

class TracerI : public _Vsr_Tracer
{
    Q_OBJECT

public:
    /// Traces kept per source; the oldest go first.
    static const int HistorySize = 200;

    /// mayListen tells whether a subscriber may hear the traces.
    TracerI(const QString& source, std::function<bool(const Ice::Current&)> mayListen);

    QString source() const;
    /// Stamps message with the current time and announces it.
    Vsr::Trace trace(const QString& message);
    QList<Vsr::Trace> history() const;

    /// A subscription that mayListen refuses is dropped with a warning.
    void connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                 const Ice::Current& current) override;

private:
    const QString _source;
    const std::function<bool(const Ice::Current&)> _mayListen;
    mutable QMutex _mutex;
    QList<Vsr::Trace> _history;
};

} // namespace LocalMaster
