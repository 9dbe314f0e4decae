// A USB device of this computer as a console's USB redirection lists it.
// Two descriptions name the same device when their five strings are equal.
#ifndef REMOTEACCESS_USBDEVICEINFO_H
#define REMOTEACCESS_USBDEVICEINFO_H

#include <QMetaType>
#include <QString>

namespace RemoteAccess
{

struct UsbDeviceInfo
{
    QString manufacturer;
    QString product;
    // "[vvvv:pppp]" in lower-case hexadecimal, empty when either id is 0.
    QString descriptor;
    QString bus;
    QString address;
    // Redirected to this connection's guest.
    bool connected = false;

    bool isSameDevice(const UsbDeviceInfo& other) const
    {
        return manufacturer == other.manufacturer && product == other.product && descriptor == other.descriptor
            && bus == other.bus && address == other.address;
    }
};

} // namespace RemoteAccess

Q_DECLARE_METATYPE(RemoteAccess::UsbDeviceInfo)

#endif // REMOTEACCESS_USBDEVICEINFO_H
