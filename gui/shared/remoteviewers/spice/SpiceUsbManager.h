// The USB redirection of a SPICE console: mirrors the devices that the SPICE
// library sees on this computer, with whether each is redirected to this
// connection's guest, and carries out the redirection requests through the
// library. It lives in the worker's (GLib) thread; requests made from
// another thread are handed over to it.
#ifndef REMOTEACCESS_SPICEUSBMANAGER_H
#define REMOTEACCESS_SPICEUSBMANAGER_H

#include <UsbManager.h>

typedef struct _SpiceUsbDeviceManager SpiceUsbDeviceManager;
typedef struct _SpiceUsbDevice SpiceUsbDevice;

namespace RemoteAccess
{

class SpiceUsbManager : public UsbManager
{
    Q_OBJECT

public:
    explicit SpiceUsbManager(QObject* parent = nullptr);
    ~SpiceUsbManager() override;

    // The session's device manager, or none at the close.
    void setDeviceManager(SpiceUsbDeviceManager* deviceManager);
    // Rebuilds the device list and announces it.
    void refreshDevices();

    bool hasConnectedDevice() const override;
    void connectDevice(const RemoteAccess::UsbDeviceInfo& info) override;
    void disconnectDevice(const RemoteAccess::UsbDeviceInfo& info) override;
    void disconnectAllDevices() override;

    // The library's description "manufacturer=product=[vvvv:pppp]=bus=address"
    // split at every "=", as both sides of a request split it.
    static UsbDeviceInfo parseDescription(const QString& description);

private:
    UsbDeviceInfo _describe(SpiceUsbDevice* device) const;
    // Starts or stops redirecting the device that the description names, in
    // the state the description gives; nothing when there is none.
    void _redirect(const UsbDeviceInfo& info, bool connect);
    // True when the call was handed over to the manager's thread.
    bool _handOver(void (SpiceUsbManager::*request)(const UsbDeviceInfo&), const UsbDeviceInfo& info);

    SpiceUsbDeviceManager* m_deviceManager = nullptr;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_SPICEUSBMANAGER_H
