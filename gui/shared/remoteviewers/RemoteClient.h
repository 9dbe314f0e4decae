// One console connection: an entity's remote-display endpoint, the protocol
// worker that talks to it (in the GLib thread) and the display that carries
// the console between the worker and a view (in the GUI thread). It adds the
// connection id to what the worker reports.
#ifndef REMOTEACCESS_REMOTECLIENT_H
#define REMOTEACCESS_REMOTECLIENT_H

#include <common/entity.h>

#include <QImage>
#include <QObject>
#include <QString>

class QThread;

namespace RemoteAccess
{

class Display;
class UsbManager;
class Worker;

class RemoteClient : public QObject
{
    Q_OBJECT

public:
    // Makes the worker of the endpoint's protocol and moves it into the
    // worker thread; hasWorker() tells whether one could be made.
    explicit RemoteClient(const Vsr::RemoteDisplayInfo& info, QObject* parent = nullptr);
    // Deletes the display at once and the worker later, in its own thread.
    ~RemoteClient() override;

    bool hasWorker() const;
    // Hands the endpoint to the worker, asks it to open and makes the
    // display. Called once, after setId().
    void open();
    // Asks the worker to close; it reports connectionEnded once closed.
    void closeConnection();

    qlonglong id() const;
    void setId(qlonglong id);
    // Null before open().
    Display* display() const;
    Vsr::RemoteDisplayInfo remoteDisplayInfo() const;
    // The display's current picture; a null image before open().
    QImage screenshot() const;
    UsbManager* usbManager() const;
    bool canRedirectUsb() const;

    // The thread the workers live in: the main window's GLib thread, unless
    // one was set (tests run their own).
    static QThread* workerThread();
    static void setWorkerThread(QThread* thread);

Q_SIGNALS:
    void connectionEnded(qlonglong id);
    void connectionError(qlonglong id, QString message);
    bool canRedirectUsbChanged();
    void spiceAgentStatusChanged(bool present);

public Q_SLOTS:
    void connectionEnd();
    void connectionErrorSlot(QString message);

private:
    Display* m_display = nullptr;
    Vsr::RemoteDisplayInfo m_info;
    Worker* m_worker = nullptr;
    qlonglong m_id = 0;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_REMOTECLIENT_H
