// A protocol worker: speaks one remote-display protocol for one console
// connection. It is made in the GUI thread, moved into the GLib thread and
// reached only through queued signals, except for the few calls noted below.
//
// Worker classes register under their protocol number during static
// initialisation; createWorker() makes the one that fits an endpoint.
#ifndef REMOTEACCESS_WORKER_H
#define REMOTEACCESS_WORKER_H

#include "WorkerRegistration.h"

#include <common/entity.h>

#include <QObject>
#include <QString>

namespace RemoteAccess
{

class Display;
class UsbManager;

class Worker : public QObject
{
    Q_OBJECT

public:
    explicit Worker(QObject* parent = nullptr);
    ~Worker() override;

    // Makes the display of the connection, without parent (the caller owns
    // it), and wires it to this worker both ways. GUI thread.
    virtual Display* createDisplay() = 0;
    // Fixed at construction: may be called from any thread.
    virtual UsbManager* usbManager() const;
    // May be called from any thread.
    virtual bool canRedirectUsb() const;

    // Copies the endpoint in; called before the worker opens.
    void setRemoteDisplayInfo(const Vsr::RemoteDisplayInfo& info);

    // Inserts the registration under the protocol number, replacing one.
    static void registerWorker(int type, const WorkerRegistration& registration);
    // The registration under that number; an empty one when there is none.
    static WorkerRegistration registration(int type);
    static bool isRegistered(int type);
    // A new worker without parent for the endpoint's protocol; null when no
    // worker class is registered for it or none could be made.
    static Worker* createWorker(const Vsr::RemoteDisplayInfo& info);

Q_SIGNALS:
    // The session has been closed (by request, by the server or an error).
    void connectionEnded();
    // A failure text for the user.
    void connectionError(QString message);
    void canRedirectUsbChanged();
    void spiceAgentStatusChanged(bool present);
    // Emitted by the owner: open the session with the stored endpoint.
    void openConnection();
    // Emitted by the owner: close the session.
    void closeConnection();

protected:
    Vsr::RemoteDisplayInfo m_remoteDisplayInfo;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_WORKER_H
