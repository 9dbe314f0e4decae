// One job of the platform: it advances through a fixed number of steps and
// announces its progress, its end or its cancellation. The job manager
// drives it; the operations that change it go back to the manager. Clients
// follow a job (its progress, its state, its events); cancelling or
// removing it is the platform's alone.
#pragma once

#include <common/qiceobj_job.h>

#include <QString>

#include <functional>

namespace LocalMaster
{

class JobManagerI;

class JobI : public _Vsr_Job
{
    Q_OBJECT

public:
    JobI(JobManagerI* manager, Ice::Int id, const QString& title, int steps, std::function<void(bool)> done);

    // Jobs start when they are made: there is nothing left to execute.
    void execute(const Ice::Current& current) override;
    Ice::Double getProgress(const Ice::Current& current) override;
    bool cancel(const Ice::Current& current) override;
    bool isRunning(const Ice::Current& current) override;
    /// Cancels the job when it still runs and removes it at once.
    void destroy(const Ice::Current& current) override;

    Ice::Int id() const;
    QString title() const;

    /// The following members are called by the manager, with the platform
    /// lock held.
    bool running() const;
    Ice::Double progress() const;
    /// Moves one step on; true when that was the last step.
    bool advance();
    /// Stops the job; false when it had already ended.
    bool stop();
    /// The completion callback, taken once.
    std::function<void(bool)> takeDone();

private:
    JobManagerI* _manager;
    Ice::Int _id;
    QString _title;
    int _steps;
    int _step = 0;
    bool _running = true;
    std::function<void(bool)> _done;
};

} // namespace LocalMaster
