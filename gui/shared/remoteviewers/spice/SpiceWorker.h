// The worker of SPICE consoles (protocol 1). It drives the SPICE client
// library in the GLib thread: opens a session from the entity's endpoint,
// follows the channels the session creates, turns the library's signals into
// Qt signals (picture, cursor, clipboard) and the display's input into
// library calls, and closes the session on request, on a fatal channel event
// or when it is destroyed.
//
// Including this header registers the worker for protocol 1; include it
// where the remote manager is made, so that the linker keeps it.
#ifndef REMOTEACCESS_SPICEWORKER_H
#define REMOTEACCESS_SPICEWORKER_H

#include <KeyInfo.h>
#include <MouseInfo.h>
#include <Worker.h>

#include <QAtomicInt>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

typedef struct _SpiceSession SpiceSession;
typedef struct _SpiceChannel SpiceChannel;
typedef struct _SpiceMainChannel SpiceMainChannel;
typedef struct _SpiceInputsChannel SpiceInputsChannel;

namespace RemoteAccess
{

class SpiceUsbManager;
struct SpiceCallbacks;

class SpiceWorker : public Worker
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SpiceWorker(QObject* parent = nullptr);
    // Closes an open session first.
    ~SpiceWorker() override;

    static int protocolType();

    Display* createDisplay() override;
    UsbManager* usbManager() const override;
    bool canRedirectUsb() const override;

    // The Qt format of a SPICE surface format; Format_Invalid when the format
    // is not supported.
    static QImage::Format surfaceImageFormat(int spiceFormat);
    // A copy of a rectangle of a surface whose rows are `stride` bytes apart:
    // only the surface's own pixels are read, the rest of the rectangle is 0.
    // A null image when the surface does not fit its stride.
    static QImage surfaceRegion(const uchar* pixels, const QSize& size, int stride, QImage::Format format,
                                const QRect& rect);
    // What one key event sends to the guest, as (scan code, pressed) pairs,
    // keeping `pressedKeys` (the keys pressed on the guest) current. Left
    // Ctrl with Right Alt held is AltGr as some keyboards report it: the
    // guest gets Right Alt alone. Pause is sent whole when pressed, as Break
    // while a Ctrl key is held.
    static QList<QPair<quint32, bool>> keyActions(QList<quint32>& pressedKeys, const KeyInfo& key);

    // What the display channel's handlers do, in the GLib thread. A new
    // surface gives its size and then its whole picture at once; a surface
    // that goes away leaves a black picture of its size. Changed regions are
    // gathered and handed on as one picture (their bounding rectangle) when
    // the display refresh ends, at most one display refresh later.
    void surfaceCreated(int spiceFormat, int width, int height, int stride, const void* pixels);
    void surfaceDestroyed();
    void regionChanged(const QRect& rect);

    // What a text of this computer's clipboard makes the guest's agent do,
    // `stored` being the last text exchanged either way (kept current): the
    // guest's own text coming back is not offered again, an empty text gives
    // the guest's clipboard up.
    enum class ClipboardOffer
    {
        Nothing,
        Grab,
        Release
    };
    static ClipboardOffer clipboardOffer(QString& stored, const QString& text);

Q_SIGNALS:
    void imageChanged(QImage image, int x, int y, int w, int h);
    void sizeChanged(QSize size);
    void cursorChanged(QImage image, int x, int y);
    void clipboardDataEvent(QString text);
    void clipboardSelectionEvent(QString text);
    void clipboardDataCleared();
    void clipboardSelectionCleared();

public Q_SLOTS:
    void keyboardEventReceive(RemoteAccess::KeyInfo keyInfo);
    void mouseEventReceive(RemoteAccess::MouseInfo mouseInfo);
    void clipboardDataEventReceive(QString text);
    void clipboardSelectionEventReceive(QString text);
    // The console lost the focus: every key and button held is released.
    void releaseAllKeysSlot();
    void resyncKeyboardLeds();
    void dropEventReceive(QStringList files);

private Q_SLOTS:
    void _openConnectionSlot();
    void _closeConnectionSlot();

private:
    friend struct SpiceCallbacks;

    void _clipboardToGuest(unsigned int selection, const QString& text);
    void _syncDisplaySize();
    void _setRequestedSize(const QSize& size);
    // Closes from inside a library callback: later, from the event loop.
    void _closeLater();
    // The picture of the regions gathered since the last one; nothing when
    // none changed or the surface is gone.
    void _handOverPicture();
    // Drops the gathered regions and the pending end of refresh.
    void _cancelRefresh();

    SpiceSession* m_session = nullptr;
    SpiceInputsChannel* m_inputsChannel = nullptr;
    SpiceMainChannel* m_mainChannel = nullptr;
    QList<SpiceChannel*> m_channels;
    SpiceUsbManager* m_spiceUsbManager = nullptr;
    QSize m_surfaceSize{ 0, 0 };
    QSize m_requestedSize;
    const uchar* m_surfaceData = nullptr;
    int m_surfaceStride = 0;
    QImage::Format m_surfaceFormat = QImage::Format_Invalid;
    // The regions changed since the last picture, merged, and the GLib source
    // that ends the current display refresh (0 when none is pending).
    QRect m_changedRegion;
    unsigned int m_refreshSource = 0;
    bool m_agentConnected = false;
    QString m_clipboardData;
    QString m_clipboardSelection;
    int m_buttonState = 0;
    int m_mouseMode = 0;
    int m_lastX = -1;
    int m_lastY = -1;
    QAtomicInt m_usbRedirection{ 0 };
    QList<quint32> m_pressedKeys;
    // A fatal event was seen: the session closes, later events are ignored.
    bool m_closing = false;
};

namespace
{

[[maybe_unused]] const bool spiceWorkerRegistered
    = (Worker::registerWorker(SpiceWorker::protocolType(), WorkerRegistration{ SpiceWorker::staticMetaObject, false }),
       true);

} // namespace

} // namespace RemoteAccess

#endif // REMOTEACCESS_SPICEWORKER_H
