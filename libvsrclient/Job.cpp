/*
 * Follows one platform job through its proxy. load() connects the pushes before it asks for the
 * running state and the progress, so a push that comes meanwhile is heard; the two answers then
 * count down to loaded(). Answers and pushes write the same fields.
 */
#include <libvsrclient/Job.h>

namespace VsrClient
{

class JobPrivate
{
public:
    virtual ~JobPrivate() = default;

    QSharedPointer<Vsr::ProxyJob> proxy;
    int id = 0;
    bool running = false;
    double progress = 0;
    int pendingAnswers = 0;
};

Job::Job(QObject* parent)
    : QObject(parent)
    , d(new JobPrivate)
{
}

Job::~Job()
{
    delete d;
}

void Job::load(QSharedPointer<Vsr::ProxyJob> proxy, int jobId)
{
    if (!proxy)
        return;
    d->proxy = proxy;
    d->id = jobId;
    d->pendingAnswers = 2;

    connect(proxy.data(), &Vsr::ProxyJob::progressChanged, this, &Job::_progressChangedSlot);
    connect(proxy.data(), &Vsr::ProxyJob::finished, this, &Job::_finished);
    connect(proxy.data(), &Vsr::ProxyJob::cancelled, this, &Job::_cancelled);

    proxy->begin_isRunning(this, &Job::_loadIsRunningSlot);
    proxy->begin_getProgress(this, &Job::_loadProgressSlot);
}

int Job::id() const
{
    return d->id;
}

bool Job::isRunning() const
{
    return d->running;
}

double Job::progress() const
{
    return d->progress;
}

void Job::_progressChangedSlot(Ice::Int jobId, Ice::Double progress)
{
    // With 40 stored, a push of 30 is neither kept nor signalled, while a repeated 40 is signalled
    // again.
    if (progress < d->progress)
        return;
    d->progress = progress;
    emit progressUpdated(jobId, progress);
}

void Job::_finished(Ice::Int jobId)
{
    d->running = false;
    emit finished(jobId);
}

void Job::_cancelled(Ice::Int jobId)
{
    // Cleared before the signals, so receivers see isRunning() false. A cancelled job emits
    // finished() as well, so whoever waits for the end needs that signal alone.
    d->running = false;
    emit cancelled(jobId);
    emit finished(jobId);
}

void Job::_loadIsRunningSlot(bool isRunning)
{
    d->running = isRunning;
    answerReceived();
}

void Job::_loadProgressSlot(::Ice::Double progress)
{
    // A push may have overtaken this answer. A lower value is then ignored but still counted, or
    // loaded() would not come.
    if (progress >= d->progress)
        d->progress = progress;
    answerReceived();
}

void Job::answerReceived()
{
    if (d->pendingAnswers > 0 && --d->pendingAnswers == 0)
        emit loaded();
}

} // namespace VsrClient
