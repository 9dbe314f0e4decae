// Console keyboard capture. While a console view has the focus, every key
// press and release goes to its guest, the desktop's own combinations
// included (Alt+Tab and the like), and none acts on the application; Shift+F11
// asks the view for full screen instead.
//
// On X11 the view holds a keyboard grab while the pointer is over it, and
// this native event filter turns the X key events into set-1 scan codes (X
// keycode - 8 is the Linux input code). A key that has no scan code is not
// taken. Elsewhere (Wayland, offscreen) the capture is off and the view
// reads Qt's key events itself.
#ifndef REMOTEACCESS_KEYBOARDEVENTFILTER_H
#define REMOTEACCESS_KEYBOARDEVENTFILTER_H

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

class QWidget;

namespace RemoteAccess
{

class KeyboardEventFilter : public QAbstractNativeEventFilter
{
    Q_DECLARE_TR_FUNCTIONS(RemoteAccess::KeyboardEventFilter)

public:
    KeyboardEventFilter();
    // Removes itself from the application.
    ~KeyboardEventFilter() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // Whether the capture runs: the windowing system is X11.
    static bool isCaptureAvailable();

    // The set-1 scan code of an X keycode, 0x100 added for E0 keys and
    // KeyInfo::Pause for Pause; 0 for a key without one.
    static quint32 scanCodeOfKeycode(quint32 keycode);

    // Hands one key to the focus widget when it is a console image view: a
    // Shift+F11 press asks for full screen, anything else becomes a key
    // event of the view. False when the widget is no image view.
    static bool deliverKey(QWidget* focus, quint32 scanCode, bool pressed, bool shiftHeld);

    // The lock keys of this computer as a console takes them: 4 Caps Lock,
    // 2 Num Lock, 1 Scroll Lock; -1 when they cannot be read. Any thread.
    static int lockKeyState();
    // Reads the lock keys with reader instead (any thread); null restores
    // the keyboard. For tests.
    static void setLockKeyReader(int (*reader)());
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_KEYBOARDEVENTFILTER_H
