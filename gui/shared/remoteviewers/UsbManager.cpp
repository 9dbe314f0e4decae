/*
 * Guards the device list with a read/write lock and gives subclasses without redirection harmless
 * defaults: no connected device, and requests that do nothing.
 */
#include "UsbManager.h"

#include <algorithm>

namespace RemoteAccess
{

UsbManager::UsbManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<RemoteAccess::UsbDeviceInfo>("RemoteAccess::UsbDeviceInfo");
}

UsbManager::~UsbManager() = default;

QList<UsbDeviceInfo> UsbManager::devices() const
{
    QReadLocker locker(&m_lock);
    // The copy is made under the lock, so the caller can walk it while setDevices() replaces the
    // list.
    return m_deviceList;
}

int UsbManager::deviceCount() const
{
    QReadLocker locker(&m_lock);
    return m_deviceList.size();
}

UsbDeviceInfo UsbManager::device(int index) const
{
    QReadLocker locker(&m_lock);
    return m_deviceList.value(index);
}

bool UsbManager::isDeviceConnected(const UsbDeviceInfo& info) const
{
    QReadLocker locker(&m_lock);
    return std::any_of(m_deviceList.cbegin(), m_deviceList.cend(),
                       [&info](const UsbDeviceInfo& listed) { return listed.connected && listed.isSameDevice(info); });
}

bool UsbManager::hasConnectedDevice() const
{
    return false;
}

void UsbManager::connectDevice(const UsbDeviceInfo&) { }

void UsbManager::disconnectDevice(const UsbDeviceInfo&) { }

void UsbManager::disconnectAllDevices() { }

void UsbManager::setDevices(const QList<UsbDeviceInfo>& devices)
{
    // Emit devicesReset only after this returns: a directly connected receiver calling devices()
    // while the write lock is held would block forever.
    QWriteLocker locker(&m_lock);
    m_deviceList = devices;
}

} // namespace RemoteAccess
