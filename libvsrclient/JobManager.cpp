/*
 * Turns a job id into a loaded Job. load() only stores the proxy; requestJob() asks it for the
 * job's Ice proxy, wraps that in a Qt proxy on the session's adapter and passes the Job on after
 * its loaded() signal.
 */
#include <libvsrclient/JobManager.h>

#include <libvsrclient/PrivateSessionAccessor.h>

#include <QtIce/QIceObjectProxy.h>

#include <QDebug>

namespace VsrClient
{

class JobManagerPrivate
{
public:
    virtual ~JobManagerPrivate() = default;

    QSharedPointer<Vsr::ProxyJobManager> proxy;
};

JobManager::JobManager(QObject* parent)
    : QObject(parent)
    , d(new JobManagerPrivate)
{
}

JobManager::~JobManager()
{
    delete d;
}

void JobManager::load(QSharedPointer<Vsr::ProxyJobManager> proxy)
{
    d->proxy = proxy;
    emit loaded();
}

void JobManager::requestJob(int jobId, std::function<void(Job*)> callable)
{
    if (!d->proxy)
        return;
    d->proxy->begin_getJob(jobId, this, [this, jobId, callable](const Vsr::JobPrx& jobPrx) {
        PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
        const Ice::ObjectAdapterPtr adapter = accessor ? accessor->objectAdapter() : nullptr;
        if (!jobPrx || !adapter) {
            qWarning().noquote() << tr("The platform gave no job %1").arg(jobId);
            return;
        }
        QSharedPointer<Vsr::ProxyJob> proxy(new Vsr::ProxyJob(jobPrx, adapter), deleteQIceObjectProxy);
        Job* job = new Job(this);
        // Connected before job->load(), so that loaded() cannot be missed. The Job keeps its own
        // shared pointer, and the Qt proxy thus outlives this lambda.
        connect(job, &Job::loaded, this, [job, callable] { callable(job); });
        job->load(proxy, jobId);
    });
}

} // namespace VsrClient
