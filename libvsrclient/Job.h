// One platform job (a clone, for instance): asks its running state and
// progress once, reports loaded(), then forwards the job's pushed progress,
// finish and cancellation. The stored progress never decreases.
#ifndef LIBVSRCLIENT_JOB_H
#define LIBVSRCLIENT_JOB_H

#include <common/proxies_job.h>

#include <QObject>
#include <QSharedPointer>

namespace VsrClient
{

class JobPrivate;

class Job : public QObject
{
    Q_OBJECT

public:
    explicit Job(QObject* parent);
    ~Job() override;

    // Binds the job to its Qt proxy: follows its pushes and asks isRunning
    // and getProgress; loaded() comes after both answers.
    void load(QSharedPointer<Vsr::ProxyJob> proxy, int jobId);

    int id() const;
    bool isRunning() const;
    double progress() const;

Q_SIGNALS:
    void loaded();
    void progressUpdated(int jobId, double progress);
    void finished(int jobId);
    void cancelled(int jobId);

protected Q_SLOTS:
    void _progressChangedSlot(Ice::Int jobId, Ice::Double progress);
    void _finished(Ice::Int jobId);
    void _cancelled(Ice::Int jobId);

private Q_SLOTS:
    void _loadIsRunningSlot(bool isRunning);
    void _loadProgressSlot(::Ice::Double progress);

private:
    void answerReceived();

    JobPrivate* d;
};

} // namespace VsrClient

#endif
