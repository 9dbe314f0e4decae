#include <localmaster/services/TracerI.h>

#include <QDateTime>
#include <QMutexLocker>

namespace LocalMaster
{

TracerI::TracerI(const QString& source) : _source(source)
{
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
        QMutexLocker locker(&_mutex);
        _history.append(trace);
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
