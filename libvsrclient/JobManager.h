// Holds the Qt proxy of the platform's job manager and turns a job id into
// a loaded Job, handed to the caller's callable in the GUI thread.
#ifndef LIBVSRCLIENT_JOBMANAGER_H
#define LIBVSRCLIENT_JOBMANAGER_H

#include <libvsrclient/Job.h>

#include <common/proxies_jobmanager.h>

#include <QObject>
#include <QSharedPointer>

#include <functional>
#include <utility>

namespace VsrClient
{

class JobManagerPrivate;

class JobManager : public QObject
{
    Q_OBJECT

public:
    explicit JobManager(QObject* parent);
    ~JobManager() override;

    // Stores the proxy and emits loaded() at once; no remote call.
    void load(QSharedPointer<Vsr::ProxyJobManager> proxy);

    // Asks the platform for the job, builds a Job (child of this manager),
    // loads it and, once it has loaded, calls callable(job). The receiver may
    // delete the job. A failed request or a job that never loads calls
    // nothing (the failure is logged by the Qt binding).
    template <typename F>
    void getJob(int jobId, F callable)
    {
        requestJob(jobId, std::function<void(Job*)>(std::move(callable)));
    }

Q_SIGNALS:
    void loaded();

private:
    void requestJob(int jobId, std::function<void(Job*)> callable);

    JobManagerPrivate* d;
};

} // namespace VsrClient

#endif
