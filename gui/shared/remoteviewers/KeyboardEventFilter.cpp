#include "KeyboardEventFilter.h"

#include "ImageRemoteView.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDebug>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <xcb/xcb.h>
// The XKB header names a member "explicit", a C++ keyword.
#define explicit xkbExplicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>

namespace RemoteAccess
{

namespace
{

const quint32 F11 = 0x57;
const quint32 Extended = 0x100;

// Linux input codes 1 to 83 and 86 to 88 are their own set-1 codes; the
// others that have one are listed here.
struct KeyCodePair
{
    quint32 inputCode;
    quint32 scanCode;
};
const KeyCodePair OtherKeys[] = {
    { 85, 0x76 }, // Zenkaku/Hankaku
    { 89, 0x73 }, // Ro
    { 92, 0x79 }, // Henkan
    { 93, 0x70 }, // Katakana/Hiragana
    { 94, 0x7B }, // Muhenkan
    { 96, Extended | 0x1C }, // keypad Enter
    { 97, Extended | 0x1D }, // Right Ctrl
    { 98, Extended | 0x35 }, // keypad /
    { 99, Extended | 0x37 }, // Print Screen
    { 100, Extended | 0x38 }, // Right Alt
    { 102, Extended | 0x47 }, // Home
    { 103, Extended | 0x48 }, // Up
    { 104, Extended | 0x49 }, // Page Up
    { 105, Extended | 0x4B }, // Left
    { 106, Extended | 0x4D }, // Right
    { 107, Extended | 0x4F }, // End
    { 108, Extended | 0x50 }, // Down
    { 109, Extended | 0x51 }, // Page Down
    { 110, Extended | 0x52 }, // Insert
    { 111, Extended | 0x53 }, // Delete
    { 113, Extended | 0x20 }, // Mute
    { 114, Extended | 0x2E }, // Volume Down
    { 115, Extended | 0x30 }, // Volume Up
    { 116, Extended | 0x5E }, // Power
    { 117, 0x59 }, // keypad =
    { 119, KeyInfo::Pause }, // Pause
    { 121, 0x7E }, // keypad ,
    { 124, 0x7D }, // Yen
    { 125, Extended | 0x5B }, // Left Windows
    { 126, Extended | 0x5C }, // Right Windows
    { 127, Extended | 0x5D }, // Menu
    // The media and browser keys of PC keyboards.
    { 128, Extended | 0x68 }, // Stop
    { 140, Extended | 0x21 }, // Calculator
    { 142, Extended | 0x5F }, // Sleep
    { 143, Extended | 0x63 }, // Wake Up
    { 155, Extended | 0x6C }, // Mail
    { 156, Extended | 0x66 }, // Favourites
    { 157, Extended | 0x6B }, // My Computer
    { 158, Extended | 0x6A }, // Back
    { 159, Extended | 0x69 }, // Forward
    { 163, Extended | 0x19 }, // Next Track
    { 164, Extended | 0x22 }, // Play/Pause
    { 165, Extended | 0x10 }, // Previous Track
    { 166, Extended | 0x24 }, // Stop media
    { 172, Extended | 0x32 }, // Home page
    { 173, Extended | 0x67 }, // Refresh
    { 217, Extended | 0x65 }, // Search
    { 226, Extended | 0x6D }, // Media Select
};

// Set by the filter in the GUI thread; read by lockKeyState() anywhere.
QAtomicInt s_x11(0);
QAtomicPointer<int()> s_lockKeyReader(nullptr);

// The lock-key reader's own connection to the X server, so that it may be
// used from the worker thread.
struct LockReader
{
    QMutex mutex;
    bool tried = false;
    xcb_connection_t* connection = nullptr;
    xcb_atom_t atoms[3] = { XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE };

    ~LockReader()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    bool open()
    {
        if (tried)
            return connection != nullptr;
        tried = true;
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return false;
        }
        xcb_xkb_use_extension_reply_t* reply = xcb_xkb_use_extension_reply(
            connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
        const bool supported = reply && reply->supported;
        std::free(reply);
        if (!supported) {
            xcb_disconnect(connection);
            connection = nullptr;
            return false;
        }
        // In the order of their bits 1, 2 and 4.
        atoms[0] = atom("Scroll Lock");
        atoms[1] = atom("Num Lock");
        atoms[2] = atom("Caps Lock");
        return true;
    }

    int state()
    {
        QMutexLocker locker(&mutex);
        if (!open())
            return -1;
        int mask = 0;
        for (int i = 0; i < 3; ++i) {
            if (atoms[i] == XCB_ATOM_NONE)
                continue;
            xcb_xkb_get_named_indicator_reply_t* reply = xcb_xkb_get_named_indicator_reply(
                connection,
                xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                            XCB_XKB_ID_DFLT_XI_ID, atoms[i]),
                nullptr);
            if (reply && reply->found && reply->on)
                mask |= 1 << i;
            std::free(reply);
        }
        return mask;
    }
};

Q_GLOBAL_STATIC(LockReader, lockReader)

} // namespace

KeyboardEventFilter::KeyboardEventFilter()
{
    if (isCaptureAvailable()) {
        s_x11.storeRelease(1);
    } else {
        qInfo().noquote() << tr("Console keyboard capture is off: the windowing system is not X11. Keys typed in a "
                                "console still reach it.");
    }
}

KeyboardEventFilter::~KeyboardEventFilter()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool KeyboardEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result);
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & uint8_t(~0x80);
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!qobject_cast<ImageRemoteView*>(focus))
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    const quint32 scanCode = scanCodeOfKeycode(key->detail);
    // A key that no PC keyboard has cannot reach the guest: it goes on as
    // if there were no capture.
    if (scanCode == 0)
        return false;
    deliverKey(focus, scanCode, type == XCB_KEY_PRESS, key->state & XCB_MOD_MASK_SHIFT);
    return true;
}

bool KeyboardEventFilter::isCaptureAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

quint32 KeyboardEventFilter::scanCodeOfKeycode(quint32 keycode)
{
    if (keycode < 8)
        return 0;
    const quint32 inputCode = keycode - 8;
    if ((inputCode >= 1 && inputCode <= 83) || (inputCode >= 86 && inputCode <= 88))
        return inputCode;
    for (const KeyCodePair& pair : OtherKeys) {
        if (pair.inputCode == inputCode)
            return pair.scanCode;
    }
    return 0;
}

bool KeyboardEventFilter::deliverKey(QWidget* focus, quint32 scanCode, bool pressed, bool shiftHeld)
{
    auto* view = qobject_cast<ImageRemoteView*>(focus);
    if (!view)
        return false;
    if (pressed && shiftHeld && scanCode == F11) {
        Q_EMIT view->requestFullscreen();
        return true;
    }
    Q_EMIT view->keyEvent(KeyInfo{ scanCode, pressed });
    return true;
}

void KeyboardEventFilter::setLockKeyReader(int (*reader)())
{
    s_lockKeyReader.storeRelease(reader);
}

int KeyboardEventFilter::lockKeyState()
{
    if (int (*reader)() = s_lockKeyReader.loadAcquire())
        return reader();
    if (!s_x11.loadAcquire())
        return -1;
    return lockReader()->state();
}

} // namespace RemoteAccess
