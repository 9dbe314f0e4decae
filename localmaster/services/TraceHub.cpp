/*
 * Keeps one tracer servant and one proxy per source name, both made when the source is first used.
 * Traces and proxy requests go through tracer(), which looks up or creates the pair under the
 * platform mutex. Each tracer gets a callback to mayListen(), which decides from the source name
 * who may subscribe.
 */
#include <localmaster/services/TraceHub.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/TracerI.h>

#include <QMutexLocker>

namespace LocalMaster
{

const char* const TraceHub::MasterSource = "master";

TraceHub::TraceHub(Platform& platform, QObject* parent) : QObject(parent), _platform(platform)
{
}

TraceHub::~TraceHub()
{
    // The adapters have stopped dispatching by now.
    qDeleteAll(_tracers);
}

void TraceHub::trace(const QString& source, const QString& message)
{
    tracer(source)->trace(message);
}

Vsr::TracerPrx TraceHub::tracerFor(const QString& source)
{
    // Called for its effect: it fills _proxies for a new source, so the lookup below finds an
    // entry.
    tracer(source);
    QMutexLocker locker(&_platform.mutex());
    return _proxies.value(source);
}

TracerI* TraceHub::tracer(const QString& source)
{
    QMutexLocker locker(&_platform.mutex());
    if (TracerI* existing = _tracers.value(source)) {
        return existing;
    }
    // The callback holds a copy of the source and a pointer to this hub, which owns the tracers
    // and deletes them in its destructor.
    TracerI* tracer = new TracerI(source, [this, source](const Ice::Current& current) {
        return mayListen(source, current);
    });
    _tracers.insert(source, tracer);
    // The identity keeps the source readable and apart from other objects.
    _proxies.insert(source, Vsr::TracerPrx::uncheckedCast(
                                _platform.add(tracer, "tracer-" + source.toStdString())));
    return tracer;
}

bool TraceHub::mayListen(const QString& source, const Ice::Current& current) const
{
    if (!Platform::isClientRequest(current)) {
        return true;
    }
    const int dot = source.indexOf(QLatin1Char('.'));
    bool isId = false;
    // "entity.12" gives the kind "entity" and id 12. "master" has no dot, so isId stays false and
    // the last line decides.
    const Ice::Long id = dot > 0 ? source.mid(dot + 1).toLongLong(&isId) : 0;
    const QString kind = source.left(dot);
    if (isId && kind == QLatin1String("topology")) {
        TopologyDirectory* topologies = _platform.topologies();
        return topologies && topologies->allows(id, current, QStringLiteral("veslora.topologyentry.read"));
    }
    if (isId && kind == QLatin1String("entity")) {
        return _platform.entityAllows(current, id, QStringLiteral("veslora.entityentry.read"));
    }
    return source == QLatin1String(MasterSource) && _platform.caller(current);
}

} // namespace LocalMaster
