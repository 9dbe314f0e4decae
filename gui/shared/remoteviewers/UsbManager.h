// The USB redirection of one console connection: the devices of this
// computer as its worker's USB back end sees them, and the requests to
// redirect them. The list is rebuilt in the worker's thread and read from
// any thread.
#ifndef REMOTEACCESS_USBMANAGER_H
#define REMOTEACCESS_USBMANAGER_H

#include "UsbDeviceInfo.h"

#include <QList>
#include <QObject>
#include <QReadWriteLock>

namespace RemoteAccess
{

class UsbManager : public QObject
{
    Q_OBJECT

public:
    explicit UsbManager(QObject* parent = nullptr);
    ~UsbManager() override;

    QList<UsbDeviceInfo> devices() const;
    int deviceCount() const;
    // An empty description for an index out of range.
    UsbDeviceInfo device(int index) const;
    // Whether the list holds that device (its five strings) as connected.
    bool isDeviceConnected(const UsbDeviceInfo& info) const;

    virtual bool hasConnectedDevice() const;
    // The requests may be made from any thread.
    virtual void connectDevice(const RemoteAccess::UsbDeviceInfo& info);
    virtual void disconnectDevice(const RemoteAccess::UsbDeviceInfo& info);
    virtual void disconnectAllDevices();

Q_SIGNALS:
    // The device list has been rebuilt.
    void devicesReset();

protected:
    // Replaces the list under the write lock; emits nothing.
    void setDevices(const QList<UsbDeviceInfo>& devices);

private:
    mutable QReadWriteLock m_lock;
    QList<UsbDeviceInfo> m_deviceList;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_USBMANAGER_H
