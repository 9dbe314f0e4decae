/*
 * Ties a worker, which lives in another thread when there is one, to a display owned here. The
 * constructor makes and connects the worker, open() starts it and creates the display, and the
 * worker's signals are passed on, the end and the error with the id added. Without a worker the
 * methods do nothing or return empty values.
 */
#include "RemoteClient.h"

#include "Display.h"
#include "Worker.h"

#include <CpnMainWindow.h>

#include <QThread>

namespace RemoteAccess
{

namespace
{

QThread* s_workerThread = nullptr;

} // namespace

RemoteClient::RemoteClient(const Vsr::RemoteDisplayInfo& info, QObject* parent)
    : QObject(parent)
    , m_info(info)
    , m_worker(Worker::createWorker(info))
{
    if (!m_worker)
        return;
    // With no thread to move to, the worker stays in the thread that made it.
    if (QThread* thread = workerThread())
        m_worker->moveToThread(thread);
    // The default connection type queues a signal raised in the worker's thread, so these slots
    // run in the thread of this object.
    connect(m_worker, &Worker::connectionEnded, this, &RemoteClient::connectionEnd);
    connect(m_worker, &Worker::connectionError, this, &RemoteClient::connectionErrorSlot);
    connect(m_worker, &Worker::canRedirectUsbChanged, this, &RemoteClient::canRedirectUsbChanged);
    connect(m_worker, &Worker::spiceAgentStatusChanged, this, &RemoteClient::spiceAgentStatusChanged);
}

RemoteClient::~RemoteClient()
{
    if (m_worker) {
        // After every event already queued for it, a pending close included.
        QMetaObject::invokeMethod(m_worker, "deleteLater", Qt::QueuedConnection);
        m_worker = nullptr;
    }
    delete m_display;
    m_display = nullptr;
}

bool RemoteClient::hasWorker() const
{
    return m_worker != nullptr;
}

void RemoteClient::open()
{
    // The display doubles as the mark that open() has run, so a second call does not ask the
    // worker again.
    if (!m_worker || m_display)
        return;
    // Safe across the threads: the worker has not started yet, and the
    // queued open request below is ordered after this write.
    m_worker->setRemoteDisplayInfo(m_info);
    Q_EMIT m_worker->openConnection();
    m_display = m_worker->createDisplay();
}

void RemoteClient::closeConnection()
{
    if (m_worker)
        Q_EMIT m_worker->closeConnection();
}

qlonglong RemoteClient::id() const
{
    return m_id;
}

void RemoteClient::setId(qlonglong id)
{
    m_id = id;
}

Display* RemoteClient::display() const
{
    return m_display;
}

Vsr::RemoteDisplayInfo RemoteClient::remoteDisplayInfo() const
{
    return m_info;
}

QImage RemoteClient::screenshot() const
{
    return m_display ? m_display->screenshot() : QImage();
}

UsbManager* RemoteClient::usbManager() const
{
    return m_worker ? m_worker->usbManager() : nullptr;
}

bool RemoteClient::canRedirectUsb() const
{
    return m_worker && m_worker->canRedirectUsb();
}

QThread* RemoteClient::workerThread()
{
    if (s_workerThread)
        return s_workerThread;
    Cpn::CpnMainWindow* window = Cpn::CpnMainWindow::mainWindow();
    return window ? window->glibThread : nullptr;
}

void RemoteClient::setWorkerThread(QThread* thread)
{
    s_workerThread = thread;
}

void RemoteClient::connectionEnd()
{
    // The id is read when the signal is passed on, which is why setId() has to come before open().
    Q_EMIT connectionEnded(m_id);
}

void RemoteClient::connectionErrorSlot(QString message)
{
    Q_EMIT connectionError(m_id, message);
}

} // namespace RemoteAccess
