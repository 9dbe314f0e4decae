/*
 * Stamps messages of one source, keeps the latest ones in a bounded history and sends them out as
 * a signal. Subscriptions pass through a callback given at construction before they reach the base
 * class.
 */
#include <localmaster/services/TracerI.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcTracer, "localmaster.tracer")

namespace LocalMaster
{

TracerI::TracerI(const QString& source, std::function<bool(const Ice::Current&)> mayListen) :
    _source(source), _mayListen(std::move(mayListen))
{
}

void TracerI::connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                      const Ice::Current& current)
{
    // An empty callback lets all subscribers through.
    if (_mayListen && !_mayListen(current)) {
        qCWarning(lcTracer).noquote() << QStringLiteral("connect: permission denied for %1 on the tracer of %2")
                                             .arg(QString::fromStdString(signal), _source);
        return;
    }
    _Vsr_Tracer::connect(forwarder, signal, current);
}

QString TracerI::source() const
{
    return _source;
}

Vsr::Trace TracerI::trace(const QString& message)
{
    Vsr::Trace trace;
    trace.message = message;
    trace.source = _source;
    trace.timestamp = QDateTime::currentMSecsSinceEpoch();
    {
        // The lock covers just the history, so newTrace is emitted without it and a receiver may
        // call history().
        QMutexLocker locker(&_mutex);
        _history.append(trace);
        // With 200 traces kept, appending another makes 201 and the oldest is dropped.
        while (_history.size() > HistorySize) {
            _history.removeFirst();
        }
    }
    emit newTrace(trace);
    return trace;
}

QList<Vsr::Trace> TracerI::history() const
{
    QMutexLocker locker(&_mutex);
    return _history;
}

} // namespace LocalMaster
