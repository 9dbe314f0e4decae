// The platform's registry of long-running jobs. A job advances one step per
// tick of the platform's thread, announcing its progress; it ends finished
// or cancelled, and stays reachable for a while after its end so that a
// client that learns of it late still gets a job that says it has ended.
#pragma once

#include <localmaster/core/Contracts.h>

#include <common/qiceobj_jobmanager.h>

#include <QMap>

namespace LocalMaster
{

class JobI;
class Platform;

class JobManagerI : public _Vsr_JobManager, public JobRunner
{
    Q_OBJECT

public:
    /// Time between two steps of a job.
    static const int StepMs = 200;
    /// How long an ended job stays reachable.
    static const int RetentionMs = 60000;

    explicit JobManagerI(Platform& platform);
    ~JobManagerI() override;

    /// The job's proxy; null for an id that names no job.
    Vsr::JobPrx getJob(Ice::Int jobId, const Ice::Current& current) override;
    /// Cancels the job when it runs and removes it; false for an unknown id.
    bool removeJob(Ice::Int jobId, const Ice::Current& current) override;

    Ice::Int startJob(const QString& title, int steps, std::function<void(bool finished)> done) override;
    Vsr::JobPrx jobProxy(Ice::Int jobId) override;
    bool isRunning(Ice::Int jobId) override;

    /// What the job objects ask of their manager.
    Ice::Double progressOf(Ice::Int jobId);
    bool cancelJob(Ice::Int jobId);
    bool dropJob(Ice::Int jobId);

private:
    void _step(Ice::Int jobId);
    void _scheduleStep(Ice::Int jobId);
    void _retire(Ice::Int jobId);

    Platform& _platform;
    QMap<Ice::Int, JobI*> _jobs;
};

} // namespace LocalMaster
