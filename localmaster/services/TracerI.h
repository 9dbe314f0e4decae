// The trace channel of one source (the master, an entity or a topology):
// each trace goes to the subscribed clients as newTrace and is kept in a
// short history.
#pragma once

#include <common/qiceobj_tracer.h>

#include <QList>
#include <QMutex>
#include <QString>

namespace LocalMaster
{

class TracerI : public _Vsr_Tracer
{
    Q_OBJECT

public:
    /// Traces kept per source; the oldest go first.
    static const int HistorySize = 200;

    explicit TracerI(const QString& source);

    QString source() const;
    /// Stamps message with the current time and announces it.
    Vsr::Trace trace(const QString& message);
    QList<Vsr::Trace> history() const;

private:
    const QString _source;
    mutable QMutex _mutex;
    QList<Vsr::Trace> _history;
};

} // namespace LocalMaster
