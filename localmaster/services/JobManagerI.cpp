/*
 * Runs each job as a chain of delayed steps: starting a job registers it, and each step moves it
 * on by one and books the next, until the last step or a cancellation. Either end calls the
 * completion callback with true or false and books the job's removal, so its entry outlives the
 * end by RetentionMs. The job map is guarded by the platform mutex, and the callbacks run after
 * that lock is released. Timers carry the job's id instead of a pointer, so one that fires after
 * the job is gone finds nothing to do.
 */
#include <localmaster/services/JobManagerI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/JobI.h>

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>

Q_LOGGING_CATEGORY(lcJobs, "localmaster.jobs")

namespace LocalMaster
{

namespace
{
std::string jobName(Ice::Int jobId)
{
    return "job-" + std::to_string(jobId);
}
} // namespace

JobManagerI::JobManagerI(Platform& platform) : _platform(platform)
{
}

JobManagerI::~JobManagerI()
{
    // The adapters have stopped dispatching by now.
    qDeleteAll(_jobs);
}

Vsr::JobPrx JobManagerI::getJob(Ice::Int jobId, const Ice::Current&)
{
    return jobProxy(jobId);
}

bool JobManagerI::removeJob(Ice::Int jobId, const Ice::Current& current)
{
    // As a job's own cancel and destroy: the platform's alone.
    return !Platform::isClientRequest(current) && dropJob(jobId);
}

Ice::Int JobManagerI::startJob(const QString& title, int steps, std::function<void(bool finished)> done)
{
    const Ice::Int id = _platform.nextSmallId();
    JobI* job = new JobI(this, id, title, steps, std::move(done));
    {
        QMutexLocker locker(&_platform.mutex());
        _jobs.insert(id, job);
    }
    // The map entry is made first, so that a call arriving through the job's proxy already finds
    // the job in the manager.
    _platform.add(job, jobName(id));
    qCDebug(lcJobs).noquote() << QStringLiteral("job %1 started: %2").arg(id).arg(title);
    // The first step also waits StepMs: at 200 ms a step, a job of 5 steps ends about one second
    // after its start.
    _scheduleStep(id);
    return id;
}

Vsr::JobPrx JobManagerI::jobProxy(Ice::Int jobId)
{
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_jobs.contains(jobId)) {
            return Vsr::JobPrx();
        }
    }
    Ice::Identity identity;
    identity.name = jobName(jobId);
    // uncheckedCast builds the proxy without asking the object for its type, so no remote call is
    // made here.
    return Vsr::JobPrx::uncheckedCast(_platform.adapter()->createProxy(identity));
}

bool JobManagerI::isRunning(Ice::Int jobId)
{
    QMutexLocker locker(&_platform.mutex());
    JobI* job = _jobs.value(jobId);
    return job && job->running();
}

Ice::Double JobManagerI::progressOf(Ice::Int jobId)
{
    QMutexLocker locker(&_platform.mutex());
    JobI* job = _jobs.value(jobId);
    return job ? job->progress() : 0.0;
}

bool JobManagerI::cancelJob(Ice::Int jobId)
{
    std::function<void(bool)> done;
    {
        QMutexLocker locker(&_platform.mutex());
        JobI* job = _jobs.value(jobId);
        // stop() is false for a job that has already ended, so a cancellation that comes after the
        // last step neither calls the callback again nor books a second removal.
        if (!job || !job->stop()) {
            return false;
        }
        done = job->takeDone();
        emit job->cancelled(jobId);
    }
    qCDebug(lcJobs).noquote() << QStringLiteral("job %1 cancelled").arg(jobId);
    _retire(jobId);
    if (done) {
        done(false);
    }
    return true;
}

bool JobManagerI::dropJob(Ice::Int jobId)
{
    // A job that still runs gets its callback with false before it disappears. The result is
    // ignored, because only the take below tells whether the id was known.
    cancelJob(jobId);
    JobI* job = nullptr;
    {
        QMutexLocker locker(&_platform.mutex());
        // Taking the entry out under the lock gives the pointer to one caller only, so deletion is
        // requested once even when a booked removal meets a manual one.
        job = _jobs.take(jobId);
    }
    if (!job) {
        return false;
    }
    // Deleted once no request runs in it any more.
    Ice::Identity identity;
    identity.name = jobName(jobId);
    emit job->requestDeletion(_platform.adapter(), identity);
    return true;
}

void JobManagerI::_scheduleStep(Ice::Int jobId)
{
    // The QPointer turns null when the manager is destroyed, so a timer still pending then does
    // nothing.
    QPointer<JobManagerI> self(this);
    _platform.later(StepMs, [self, jobId]() {
        if (self) {
            self->_step(jobId);
        }
    });
}

void JobManagerI::_step(Ice::Int jobId)
{
    std::function<void(bool)> done;
    {
        QMutexLocker locker(&_platform.mutex());
        JobI* job = _jobs.value(jobId);
        // A step booked before a cancellation or removal still fires; it stops here and books no
        // further one, which ends the chain.
        if (!job || !job->running()) {
            return;
        }
        const bool last = job->advance();
        emit job->progressChanged(jobId, job->progress());
        if (!last) {
            _scheduleStep(jobId);
            return;
        }
        emit job->finished(jobId);
        done = job->takeDone();
    }
    qCDebug(lcJobs).noquote() << QStringLiteral("job %1 finished").arg(jobId);
    _retire(jobId);
    if (done) {
        done(true);
    }
}

void JobManagerI::_retire(Ice::Int jobId)
{
    QPointer<JobManagerI> self(this);
    _platform.later(RetentionMs, [self, jobId]() {
        if (self) {
            self->dropJob(jobId);
        }
    });
}

} // namespace LocalMaster
