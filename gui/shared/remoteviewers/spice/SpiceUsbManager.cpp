// GLib's headers come before Qt's, whose signal keywords they would clash
// with.
#include <spice-client.h>

#include "SpiceUsbManager.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <QThread>

namespace RemoteAccess
{

namespace
{

// Filled by the library; read back by parseDescription.
const char* const DescriptionFormat = "%s=%s=%s=%d=%d";

// Serves both device-added and device-removed. The device argument is ignored because the list is
// rebuilt whole from the library, so repeated signals do no harm.
void devicesChanged(SpiceUsbDeviceManager*, SpiceUsbDevice*, gpointer manager)
{
    static_cast<SpiceUsbManager*>(manager)->refreshDevices();
}

// The GError belongs to the emitter, so it is not freed here; the new device state is read back
// from the library instead.
void deviceError(SpiceUsbDeviceManager*, SpiceUsbDevice*, GError*, gpointer manager)
{
    static_cast<SpiceUsbManager*>(manager)->refreshDevices();
}

// The manager may be gone when a redirection request completes.
using Guard = QPointer<SpiceUsbManager>;

// Completes a connect request made by _redirect. The Guard was allocated for this one call and is
// freed here whatever the outcome; it reads as null once the manager has been destroyed.
void connectFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    GError* error = nullptr;
    // The error is dropped: success or failure, the refresh below asks the library which devices
    // are really connected.
    spice_usb_device_manager_connect_device_finish(SPICE_USB_DEVICE_MANAGER(source), result, &error);
    g_clear_error(&error);
    Guard* guard = static_cast<Guard*>(data);
    if (*guard)
        (*guard)->refreshDevices();
    delete guard;
}

// Counterpart of connectFinished for a disconnect request, with the same ownership of the Guard.
void disconnectFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    GError* error = nullptr;
    spice_usb_device_manager_disconnect_device_finish(SPICE_USB_DEVICE_MANAGER(source), result, &error);
    g_clear_error(&error);
    Guard* guard = static_cast<Guard*>(data);
    if (*guard)
        (*guard)->refreshDevices();
    delete guard;
}

} // namespace

SpiceUsbManager::SpiceUsbManager(QObject* parent)
    : UsbManager(parent)
{ }

SpiceUsbManager::~SpiceUsbManager()
{
    // The handlers carry this object as a bare pointer, so they are found by that pointer and
    // removed before it becomes invalid.
    if (m_deviceManager)
        g_signal_handlers_disconnect_matched(m_deviceManager, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

// The pointer is borrowed, no reference is taken: the caller must pass null before it releases the
// session that owns the device manager.
void SpiceUsbManager::setDeviceManager(SpiceUsbDeviceManager* deviceManager)
{
    if (m_deviceManager)
        g_signal_handlers_disconnect_matched(m_deviceManager, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    m_deviceManager = deviceManager;
    if (!m_deviceManager)
        return;
    g_signal_connect(m_deviceManager, "device-error", G_CALLBACK(deviceError), this);
    g_signal_connect(m_deviceManager, "device-added", G_CALLBACK(devicesChanged), this);
    g_signal_connect(m_deviceManager, "device-removed", G_CALLBACK(devicesChanged), this);
    // Devices that were there before the handlers were connected get into the list through this
    // call.
    refreshDevices();
}

// Splits by position, so empty parts are kept: "=Stick=[1234:abcd]=2=7" gives an empty
// manufacturer, product "Stick", bus "2" and address "7". Parts missing at the end become empty
// strings, since value() accepts an index out of range.
UsbDeviceInfo SpiceUsbManager::parseDescription(const QString& description)
{
    const QStringList parts = description.split(QLatin1Char('='), Qt::KeepEmptyParts);
    UsbDeviceInfo info;
    info.manufacturer = parts.value(0);
    info.product = parts.value(1);
    info.descriptor = parts.value(2);
    info.bus = parts.value(3);
    info.address = parts.value(4);
    return info;
}

// Needs a device manager; the callers check for one first. The connected flag is asked of the
// library, as the text does not contain it.
UsbDeviceInfo SpiceUsbManager::_describe(SpiceUsbDevice* device) const
{
    gchar* description = spice_usb_device_get_description(device, DescriptionFormat);
    UsbDeviceInfo info = parseDescription(QString::fromUtf8(description ? description : ""));
    g_free(description);
    info.connected = spice_usb_device_manager_is_device_connected(m_deviceManager, device);
    return info;
}

void SpiceUsbManager::refreshDevices()
{
    if (!m_deviceManager)
        return;
    QList<UsbDeviceInfo> devices;
    GPtrArray* listed = spice_usb_device_manager_get_devices(m_deviceManager);
    for (guint i = 0; listed && i < listed->len; ++i)
        devices.append(_describe(static_cast<SpiceUsbDevice*>(g_ptr_array_index(listed, i))));
    if (listed)
        g_ptr_array_unref(listed);
    // Readers never see a partial list.
    setDevices(devices);
    Q_EMIT devicesReset();
}

bool SpiceUsbManager::hasConnectedDevice() const
{
    const QList<UsbDeviceInfo> listed = devices();
    return std::any_of(listed.cbegin(), listed.cend(), [](const UsbDeviceInfo& info) { return info.connected; });
}

// Lets a public request run its work in the manager's thread. From another thread it queues the
// same method again with a copy of info, since the caller's reference may be gone by then; on that
// second pass the threads match, false is returned and the caller goes on to _redirect.
bool SpiceUsbManager::_handOver(void (SpiceUsbManager::*request)(const UsbDeviceInfo&), const UsbDeviceInfo& info)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(
        this, [this, request, info] { (this->*request)(info); }, Qt::QueuedConnection);
    return true;
}

void SpiceUsbManager::connectDevice(const UsbDeviceInfo& info)
{
    if (!_handOver(&SpiceUsbManager::connectDevice, info))
        _redirect(info, true);
}

void SpiceUsbManager::disconnectDevice(const UsbDeviceInfo& info)
{
    if (!_handOver(&SpiceUsbManager::disconnectDevice, info))
        _redirect(info, false);
}

void SpiceUsbManager::_redirect(const UsbDeviceInfo& info, bool connect)
{
    if (!m_deviceManager)
        return;
    // The device in the state the request saw; none when it changed since.
    GPtrArray* listed = spice_usb_device_manager_get_devices(m_deviceManager);
    for (guint i = 0; listed && i < listed->len; ++i) {
        auto* device = static_cast<SpiceUsbDevice*>(g_ptr_array_index(listed, i));
        const UsbDeviceInfo current = _describe(device);
        // A request made for a device shown as not connected is dropped if that device has been
        // connected meanwhile, so a stale click does not act on the new state.
        if (!current.isSameDevice(info) || current.connected != info.connected)
            continue;
        // Each request gets its own Guard, which the completion callback deletes.
        if (connect)
            spice_usb_device_manager_connect_device_async(m_deviceManager, device, nullptr, connectFinished,
                                                          new Guard(this));
        else
            spice_usb_device_manager_disconnect_device_async(m_deviceManager, device, nullptr, disconnectFinished,
                                                             new Guard(this));
        break;
    }
    if (listed)
        g_ptr_array_unref(listed);
}

// Used at the close as well, so the requests carry no callback: nothing has to outlive them and no
// refresh follows.
void SpiceUsbManager::disconnectAllDevices()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { disconnectAllDevices(); }, Qt::QueuedConnection);
        return;
    }
    if (!m_deviceManager)
        return;
    GPtrArray* listed = spice_usb_device_manager_get_devices(m_deviceManager);
    for (guint i = 0; listed && i < listed->len; ++i) {
        auto* device = static_cast<SpiceUsbDevice*>(g_ptr_array_index(listed, i));
        if (spice_usb_device_manager_is_device_connected(m_deviceManager, device))
            spice_usb_device_manager_disconnect_device_async(m_deviceManager, device, nullptr, nullptr, nullptr);
    }
    if (listed)
        g_ptr_array_unref(listed);
}

} // namespace RemoteAccess
