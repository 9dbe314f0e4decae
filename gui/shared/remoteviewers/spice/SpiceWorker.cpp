// GLib's headers come before Qt's, whose signal keywords they would clash
// with.
#include <spice-client.h>
#include <spice/vd_agent.h>

#include "SpiceWorker.h"

#include "SpiceUsbManager.h"

#include <ImageDisplay.h>
#include <KeyboardEventFilter.h>

#include <QDebug>

namespace RemoteAccess
{

namespace
{

// Bit 0x100 marks a key that goes behind the E0 prefix: the right Ctrl is the left one's 0x1D with
// that bit, 0x11D, and BreakKey 0x146 goes out as E0 46.
const quint32 LeftCtrl = 0x1D;
const quint32 RightCtrl = 0x11D;
const quint32 RightAlt = 0x138;
// The library sends a code above 0x200 behind the E1 prefix: Pause goes as
// E1 1D 45 E1 9D C5, and as Break (E0 46 E0 C6) while Ctrl is held.
const quint32 PauseCtrl = 0x21D;
const quint32 PauseKey = 0x45;
const quint32 BreakKey = 0x146;

// The agent's clipboard selections and the one data type exchanged.
const guint ClipboardSelection = 0;
const guint PrimarySelection = 1;
const guint32 Utf8Text = VD_AGENT_CLIPBOARD_UTF8_TEXT;

// In server mode the guest is sent relative motion, in client mode absolute positions;
// mouseEventReceive chooses the call by these values.
const int ServerMouseMode = SPICE_MOUSE_MODE_SERVER;
const int ClientMouseMode = SPICE_MOUSE_MODE_CLIENT;

// One display refresh: the changed regions of the guest screen are gathered
// for this long and handed to the view as one picture.
const guint RefreshMs = 16;

// Mask bits of the held buttons, by button 1 to 3.
const int ButtonMask[]
    = { 0, SPICE_MOUSE_BUTTON_MASK_LEFT, SPICE_MOUSE_BUTTON_MASK_MIDDLE, SPICE_MOUSE_BUTTON_MASK_RIGHT };

// Sent as they stand: the containers show them with the entity's name.
const char* const ConnectFailedText = "Spice channel failed to connect";
const char* const AuthenticationText = "Spice authentication error";
const char* const UnrecognizedText = "Unrecognized spice error";
// The library reports a certificate that does not verify (another
// authority, another subject) and a secure exchange that fails the same
// way, without more detail.
const char* const TlsRefusedText
    = QT_TRANSLATE_NOOP("RemoteAccess::SpiceWorker",
                        "Secure console connection refused: the console's certificate could not be verified (it does "
                        "not come from the platform's authority or does not belong to this console), or the secure "
                        "exchange failed.");

} // namespace

// The library's callbacks: static functions that get the worker as user
// data, so that closing disconnects them all at once.
struct SpiceCallbacks
{
    // Sorts a new channel by its type and hooks up the handlers that type needs, with the worker
    // as their data. The handlers are connected before spice_channel_connect, so that events of
    // the opening itself, such as SPICE_CHANNEL_OPENED, already reach them.
    static void channelNew(SpiceSession*, SpiceChannel* channel, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        // Channels that are left unconnected below are listed too; closing walks this list to
        // remove the worker's handlers.
        worker->m_channels.append(channel);
        if (SPICE_IS_MAIN_CHANNEL(channel)) {
            worker->m_mainChannel = SPICE_MAIN_CHANNEL(channel);
            g_signal_connect(channel, "channel-event", G_CALLBACK(mainChannelEvent), worker);
            g_signal_connect(channel, "main-agent-update", G_CALLBACK(agentUpdate), worker);
            g_signal_connect(channel, "main-clipboard-selection-grab", G_CALLBACK(clipboardGrab), worker);
            g_signal_connect(channel, "main-clipboard-selection", G_CALLBACK(clipboardData), worker);
            g_signal_connect(channel, "main-clipboard-selection-release", G_CALLBACK(clipboardRelease), worker);
            g_signal_connect(channel, "main-clipboard-selection-request", G_CALLBACK(clipboardRequest), worker);
            g_signal_connect(channel, "main-mouse-update", G_CALLBACK(mouseUpdate), worker);
        } else if (SPICE_IS_DISPLAY_CHANNEL(channel)) {
            g_signal_connect(channel, "display-primary-create", G_CALLBACK(primaryCreate), worker);
            g_signal_connect(channel, "display-primary-destroy", G_CALLBACK(primaryDestroy), worker);
            g_signal_connect(channel, "display-invalidate", G_CALLBACK(invalidate), worker);
        } else if (SPICE_IS_INPUTS_CHANNEL(channel)) {
            worker->m_inputsChannel = SPICE_INPUTS_CHANNEL(channel);
            g_signal_connect(channel, "inputs-modifiers", G_CALLBACK(inputsModifiers), worker);
            g_signal_connect(channel, "channel-event", G_CALLBACK(inputsEvent), worker);
        } else if (SPICE_IS_CURSOR_CHANNEL(channel)) {
            g_signal_connect(channel, "cursor-set", G_CALLBACK(cursorSet), worker);
            g_signal_connect(channel, "cursor-reset", G_CALLBACK(cursorReset), worker);
        } else if (SPICE_IS_USBREDIR_CHANNEL(channel)) {
            // Set before the signal goes out, because a receiver that answers it by calling
            // canRedirectUsb(), possibly in another thread, must read the new value.
            worker->m_usbRedirection.storeRelease(1);
            spice_channel_connect(channel);
            Q_EMIT worker->canRedirectUsbChanged();
            return;
        } else {
            // Sound, smart cards, ports and folder sharing stay off.
            return;
        }
        spice_channel_connect(channel);
    }

    // Takes back what channelNew stored. The worker holds plain pointers without references, so
    // they have to go with the channel, or later input and the close would use a destroyed object.
    // The worker's own close does not come through here, as it removes the session's handlers
    // first.
    static void channelDestroy(SpiceSession*, SpiceChannel* channel, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        g_signal_handlers_disconnect_matched(channel, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, worker);
        worker->m_channels.removeAll(channel);
        if (SPICE_IS_MAIN_CHANNEL(channel)) {
            worker->m_mainChannel = nullptr;
        } else if (SPICE_IS_DISPLAY_CHANNEL(channel)) {
            // The pixels belong to the channel. With null here, a refresh that is still pending
            // hands over nothing instead of reading them.
            worker->m_surfaceData = nullptr;
        } else if (SPICE_IS_INPUTS_CHANNEL(channel)) {
            worker->m_inputsChannel = nullptr;
        } else if (SPICE_IS_USBREDIR_CHANNEL(channel)) {
            worker->m_usbRedirection.storeRelease(0);
            Q_EMIT worker->canRedirectUsbChanged();
        }
    }

    static void mainChannelEvent(SpiceChannel*, SpiceChannelEvent event, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        // _closeLater sets the flag at once while the close itself is still queued; events that
        // arrive in between are ignored, so one failure does not bring a second message.
        if (worker->m_closing)
            return;
        switch (event) {
        case SPICE_CHANNEL_OPENED:
        case SPICE_CHANNEL_SWITCHING:
            break;
        case SPICE_CHANNEL_CLOSED:
        // The session ends without an error text here; the owner learns of it through
        // connectionEnded.
        case SPICE_CHANNEL_ERROR_LINK:
            worker->_closeLater();
            break;
        case SPICE_CHANNEL_ERROR_TLS:
            // Refused: the user learns why, and nothing falls back to plain.
            Q_EMIT worker->connectionError(SpiceWorker::tr(TlsRefusedText));
            worker->_closeLater();
            break;
        case SPICE_CHANNEL_ERROR_CONNECT:
        case SPICE_CHANNEL_ERROR_IO:
            Q_EMIT worker->connectionError(QString::fromLatin1(ConnectFailedText));
            break;
        case SPICE_CHANNEL_ERROR_AUTH:
            Q_EMIT worker->connectionError(QString::fromLatin1(AuthenticationText));
            worker->_closeLater();
            break;
        default:
            Q_EMIT worker->connectionError(QString::fromLatin1(UnrecognizedText));
            worker->_closeLater();
            break;
        }
    }

    static void primaryCreate(SpiceChannel*, gint format, gint width, gint height, gint stride, gint, gpointer pixels,
                              gpointer data)
    {
        static_cast<SpiceWorker*>(data)->surfaceCreated(format, width, height, stride, pixels);
    }

    static void primaryDestroy(SpiceChannel*, gpointer data) { static_cast<SpiceWorker*>(data)->surfaceDestroyed(); }

    static void invalidate(SpiceChannel*, gint x, gint y, gint width, gint height, gpointer data)
    {
        static_cast<SpiceWorker*>(data)->regionChanged(QRect(x, y, width, height));
    }

    // Runs once per timer started by regionChanged.
    static gboolean refreshEnded(gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        // Returning G_SOURCE_REMOVE ends the source, so its number is forgotten first. If it
        // stayed, regionChanged would start no further timer and _cancelRefresh would remove a
        // source that no longer exists.
        worker->m_refreshSource = 0;
        worker->_handOverPicture();
        return G_SOURCE_REMOVE;
    }

    static void cursorSet(SpiceChannel*, gint width, gint height, gint hotX, gint hotY, gpointer pixels, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        // A null image tells the display that there is no shape to show; cursorReset sends the
        // same.
        if (!pixels || width <= 0 || height <= 0) {
            Q_EMIT worker->cursorChanged(QImage(), 0, 0);
            return;
        }
        // Wraps the library's memory with 4 bytes per pixel, so a 32 pixel wide cursor has rows of
        // 128 bytes. The copy() below is needed because the receiver may handle the signal later,
        // in another thread, when that memory is gone.
        const QImage shape(static_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_ARGB32);
        Q_EMIT worker->cursorChanged(shape.copy(), hotX, hotY);
    }

    static void cursorReset(SpiceChannel*, gpointer data)
    {
        Q_EMIT static_cast<SpiceWorker*>(data)->cursorChanged(QImage(), 0, 0);
    }

    static void agentUpdate(SpiceChannel* channel, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        // g_object_get writes a whole gboolean, which is an int; passing the address of a bool
        // would overwrite memory next to it.
        gboolean connected = false;
        g_object_get(channel, "agent-connected", &connected, nullptr);
        // Stored before _syncDisplaySize, which does nothing without an agent: a view size that
        // was requested earlier is sent as soon as the agent appears.
        worker->m_agentConnected = connected;
        worker->_syncDisplaySize();
        Q_EMIT worker->spiceAgentStatusChanged(worker->m_agentConnected);
    }

    static void mouseUpdate(SpiceChannel* channel, gpointer data)
    {
        gint mode = 0;
        g_object_get(channel, "mouse-mode", &mode, nullptr);
        static_cast<SpiceWorker*>(data)->m_mouseMode = mode;
    }

    // The guest has reported its lock keys; the host's state is sent again, so that the guest
    // follows the host.
    static void inputsModifiers(SpiceChannel*, gpointer data) { static_cast<SpiceWorker*>(data)->resyncKeyboardLeds(); }

    static void inputsEvent(SpiceChannel*, SpiceChannelEvent event, gpointer data)
    {
        if (event == SPICE_CHANNEL_OPENED)
            static_cast<SpiceWorker*>(data)->resyncKeyboardLeds();
    }

    // The guest has copied something. If text is among the offered types it is requested at once,
    // not when the user pastes, and arrives in clipboardData. Other types are declined with false.
    static gboolean clipboardGrab(SpiceMainChannel* channel, guint selection, guint32* types, guint count, gpointer)
    {
        if (selection != ClipboardSelection && selection != PrimarySelection)
            return false;
        for (guint i = 0; types && i < count; ++i) {
            if (types[i] == Utf8Text) {
                spice_main_channel_clipboard_selection_request(channel, selection, Utf8Text);
                return true;
            }
        }
        return false;
    }

    // Receives the text requested by clipboardGrab. It is stored before the signal, so that when
    // the host's clipboard reports the same text back, clipboardOffer finds it equal and does not
    // offer it to the guest again.
    static void clipboardData(SpiceMainChannel*, guint selection, guint type, const guchar* bytes, guint size,
                              gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        if (type != Utf8Text)
            return;
        // Null bytes give length 0 and so an empty text.
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), bytes ? int(size) : 0);
        if (selection == ClipboardSelection) {
            worker->m_clipboardData = text;
            Q_EMIT worker->clipboardDataEvent(text);
        } else if (selection == PrimarySelection) {
            worker->m_clipboardSelection = text;
            Q_EMIT worker->clipboardSelectionEvent(text);
        }
    }

    static void clipboardRelease(SpiceMainChannel*, guint selection, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        if (selection == ClipboardSelection)
            Q_EMIT worker->clipboardDataCleared();
        else if (selection == PrimarySelection)
            Q_EMIT worker->clipboardSelectionCleared();
    }

    // Answers a paste in the guest after _clipboardToGuest has announced a text. The reply comes
    // from the worker's stored copy, so the host's clipboard, which belongs to the GUI thread, is
    // not touched here. With nothing stored the request is declined.
    static gboolean clipboardRequest(SpiceMainChannel* channel, guint selection, guint type, gpointer data)
    {
        auto* worker = static_cast<SpiceWorker*>(data);
        if (type != Utf8Text)
            return false;
        QString text;
        if (selection == ClipboardSelection)
            text = worker->m_clipboardData;
        else if (selection == PrimarySelection)
            text = worker->m_clipboardSelection;
        if (text.isEmpty())
            return false;
        const QByteArray bytes = text.toUtf8();
        // The size counts UTF-8 bytes, not characters: a text of one "é" is sent with size 2.
        spice_main_channel_clipboard_selection_notify(
            channel, selection, Utf8Text, reinterpret_cast<const guchar*>(bytes.constData()), size_t(bytes.size()));
        return true;
    }

    // Does not touch the worker, which may be gone by now.
    static void fileTransferFinished(GObject* source, GAsyncResult* result, gpointer)
    {
        GError* error = nullptr;
        if (spice_main_channel_file_copy_finish(SPICE_MAIN_CHANNEL(source), result, &error)) {
            qInfo().noquote() << SpiceWorker::tr("Spice file transfer succeeded");
        } else if (error) {
            qCritical().noquote()
                << SpiceWorker::tr("Spice file transfer failed with error: %1").arg(QString::fromUtf8(error->message));
        } else {
            qCritical().noquote() << SpiceWorker::tr("Spice file transfer failed with unspecified error");
        }
        g_clear_error(&error);
    }
};

// The USB manager is a child of the worker, so it moves to the GLib thread together with it. The
// connections pick direct or queued delivery at each emission, so the owner can emit
// openConnection from the GUI thread and the slot still runs in the worker's thread.
SpiceWorker::SpiceWorker(QObject* parent)
    : Worker(parent)
    , m_spiceUsbManager(new SpiceUsbManager(this))
{
    connect(this, &Worker::openConnection, this, &SpiceWorker::_openConnectionSlot);
    connect(this, &Worker::closeConnection, this, &SpiceWorker::_closeConnectionSlot);
}

// The close must run here and not later: it uses the USB manager, a child that is deleted only
// after this body, in the QObject destructor.
SpiceWorker::~SpiceWorker()
{
    _closeConnectionSlot();
}

int SpiceWorker::protocolType()
{
    return 1;
}

UsbManager* SpiceWorker::usbManager() const
{
    return m_spiceUsbManager;
}

// The acquire pairs with the storeRelease calls in the GLib thread, which makes the flag readable
// from any thread without a lock.
bool SpiceWorker::canRedirectUsb() const
{
    return m_usbRedirection.loadAcquire() != 0;
}

// Connects pictures, cursor, size and guest clipboard towards the display, and input, host
// clipboard, dropped files and view size towards the worker. Once the worker lives in the GLib
// thread these connections are queued, so neither side calls into the other's thread. Focus loss
// releases what is held, while focus gain and pointer entry resend the lock keys.
Display* SpiceWorker::createDisplay()
{
    auto* display = new ImageDisplay;
    connect(this, &SpiceWorker::imageChanged, display, &ImageDisplay::imageChanged);
    connect(this, &SpiceWorker::cursorChanged, display, &ImageDisplay::cursorChanged);
    connect(this, &SpiceWorker::sizeChanged, display, &ImageDisplay::sizeChanged);
    connect(this, &SpiceWorker::clipboardDataCleared, display, &ImageDisplay::clipboardDataClearedGuestToHost);
    connect(this, &SpiceWorker::clipboardDataEvent, display, &ImageDisplay::clipboardDataGuestToHost);
    connect(this, &SpiceWorker::clipboardSelectionCleared, display,
            &ImageDisplay::clipboardSelectionClearedGuestToHost);
    connect(this, &SpiceWorker::clipboardSelectionEvent, display, &ImageDisplay::clipboardSelectionGuestToHost);
    connect(display, &ImageDisplay::keyboardEventReceived, this, &SpiceWorker::keyboardEventReceive);
    connect(display, &ImageDisplay::focusInEvent, this, &SpiceWorker::resyncKeyboardLeds);
    connect(display, &ImageDisplay::focusOutEvent, this, &SpiceWorker::releaseAllKeysSlot);
    connect(display, &ImageDisplay::enterEvent, this, &SpiceWorker::resyncKeyboardLeds);
    connect(display, &ImageDisplay::mouseEventReceived, this, &SpiceWorker::mouseEventReceive);
    connect(display, &ImageDisplay::clipboardDataHostToGuest, this, &SpiceWorker::clipboardDataEventReceive);
    connect(display, &ImageDisplay::clipboardSelectionHostToGuest, this, &SpiceWorker::clipboardSelectionEventReceive);
    connect(display, &ImageDisplay::dropEventReceived, this, &SpiceWorker::dropEventReceive);
    connect(display, &ImageDisplay::resized, this, &SpiceWorker::_setRequestedSize);
    return display;
}

// Takes note of the library's new screen memory without owning or copying it. The pointer stays
// valid until surfaceDestroyed or the end of the display channel, and both set it to null; null is
// what the other methods take for "no surface".
void SpiceWorker::surfaceCreated(int spiceFormat, int width, int height, int stride, const void* pixels)
{
    // Whatever was gathered belongs to the surface that is gone; the whole
    // new one follows.
    m_changedRegion = QRect();
    const QImage::Format imageFormat = surfaceImageFormat(spiceFormat);
    const QSize size(width, height);
    // The stride must hold a full row: 800 pixels at 32 bits need 3200 bytes. A smaller stride
    // would let the later copies read past the rows, so such a surface is refused and updates are
    // ignored until the next one.
    if (imageFormat == QImage::Format_Invalid || size.isEmpty() || !pixels
        || stride < width * QImage::toPixelFormat(imageFormat).bitsPerPixel() / 8) {
        qWarning().noquote() << tr("Unsupported console surface (format %1, %2 x %3, stride %4)")
                                    .arg(spiceFormat)
                                    .arg(width)
                                    .arg(height)
                                    .arg(stride);
        m_surfaceData = nullptr;
        return;
    }
    // Compares with the previous surface, so it has to come before m_surfaceSize is replaced. One
    // smaller side is enough: going from 1920 x 1080 to 2048 x 1024 counts, as the height shrinks.
    if (m_mainChannel && (height < m_surfaceSize.height() || width < m_surfaceSize.width()))
        spice_main_channel_update_display_enabled(m_mainChannel, 0, true, true);
    m_surfaceData = static_cast<const uchar*>(pixels);
    m_surfaceSize = size;
    m_surfaceStride = stride;
    m_surfaceFormat = imageFormat;
    // The size goes out first, so the display knows it before the full picture arrives.
    Q_EMIT sizeChanged(size);
    Q_EMIT imageChanged(surfaceRegion(m_surfaceData, size, stride, imageFormat, QRect(QPoint(), size)), 0, 0, width,
                        height);
}

// Shows black in place of the lost screen. m_surfaceSize is kept: it gives the black picture its
// size, and surfaceCreated compares the next surface with it.
void SpiceWorker::surfaceDestroyed()
{
    m_surfaceData = nullptr;
    m_changedRegion = QRect();
    if (m_surfaceSize.isEmpty())
        return;
    QImage black(m_surfaceSize, QImage::Format_RGB32);
    black.fill(Qt::black);
    Q_EMIT imageChanged(black, 0, 0, black.width(), black.height());
}

void SpiceWorker::regionChanged(const QRect& rect)
{
    if (m_surfaceSize.isEmpty() || !m_surfaceData)
        return;
    // Cuts off what lies outside the surface: on a 1920 pixel wide screen a change at x 1900 with
    // width 100 is reduced to 20 pixels.
    const QRect inside = rect & QRect(QPoint(), m_surfaceSize);
    if (inside.isEmpty())
        return;
    // The guest may change thousands of small regions a second: they are
    // merged here and copied once, when the refresh ends.
    m_changedRegion |= inside;
    // Only the first change starts the timer and later ones join it without restarting it, so a
    // steady stream of changes cannot put off the picture. The merged area is the bounding
    // rectangle: 10 x 10 squares at (0, 0) and (90, 90) become one region of 100 x 100.
    if (!m_refreshSource)
        m_refreshSource = g_timeout_add(RefreshMs, SpiceCallbacks::refreshEnded, this);
}

void SpiceWorker::_handOverPicture()
{
    // Taken out and reset first, so that the next change begins a new region. The surface may have
    // been destroyed since the timer started, hence the check for pixels as well.
    const QRect changed = m_changedRegion;
    m_changedRegion = QRect();
    if (changed.isEmpty() || !m_surfaceData)
        return;
    Q_EMIT imageChanged(surfaceRegion(m_surfaceData, m_surfaceSize, m_surfaceStride, m_surfaceFormat, changed),
                        changed.x(), changed.y(), changed.width(), changed.height());
}

// Must run before the worker goes away, because the timer holds it as a bare pointer. Calling it
// with no timer running is fine, as 0 stands for none.
void SpiceWorker::_cancelRefresh()
{
    if (m_refreshSource) {
        g_source_remove(m_refreshSource);
        m_refreshSource = 0;
    }
    m_changedRegion = QRect();
}

QImage::Format SpiceWorker::surfaceImageFormat(int spiceFormat)
{
    switch (spiceFormat) {
    case SPICE_SURFACE_FMT_32_xRGB:
    case SPICE_SURFACE_FMT_32_ARGB:
        // A screen has no transparency.
        return QImage::Format_RGB32;
    case SPICE_SURFACE_FMT_16_565:
        return QImage::Format_RGB16;
    case SPICE_SURFACE_FMT_16_555:
        return QImage::Format_RGB555;
    default:
        return QImage::Format_Invalid;
    }
}

// Cuts one rectangle out of a surface as an independent RGB32 picture. It uses no worker state,
// and gives a null image for missing pixels, an unknown format or an empty rectangle.
QImage SpiceWorker::surfaceRegion(const uchar* pixels, const QSize& size, int stride, QImage::Format format,
                                  const QRect& rect)
{
    if (!pixels || size.isEmpty() || format == QImage::Format_Invalid || rect.isEmpty())
        return QImage();
    // Compared in bits and in 64-bit arithmetic, so large widths do not overflow: 100 pixels of 32
    // bits need 3200, which a stride of 400 meets and one of 399 does not.
    if (qint64(stride) * 8 < qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel())
        return QImage();
    // Wraps the surface without copying; copy() reads inside it only and
    // leaves the rest of the rectangle 0.
    const QImage surface(pixels, size.width(), size.height(), stride, format);
    // The copy has memory of its own, so the picture stays usable in the GUI thread after the
    // library frees or redraws the surface.
    QImage region = surface.copy(rect);
    // 16-bit surfaces are converted, so receivers deal with a single format.
    if (region.format() != QImage::Format_RGB32)
        region = region.convertToFormat(QImage::Format_RGB32);
    return region;
}

// Turns one key event into the presses (true) and releases (false) to send, in order, and keeps
// pressedKeys in step with what the guest holds down. Pause leaves the list unchanged, as it is
// released within the same answer.
QList<QPair<quint32, bool>> SpiceWorker::keyActions(QList<quint32>& pressedKeys, const KeyInfo& key)
{
    QList<QPair<quint32, bool>> actions;
    if (key.scanCode == KeyInfo::Pause) {
        // Sent whole on the press; the key has no release of its own.
        if (!key.pressed)
            return actions;
        if (pressedKeys.contains(LeftCtrl) || pressedKeys.contains(RightCtrl))
            return { { BreakKey, true }, { BreakKey, false } };
        return { { PauseCtrl, true }, { PauseKey, true }, { PauseCtrl, false }, { PauseKey, false } };
    }
    // A held key repeats its press and is appended each time, so removeAll is needed: after three
    // presses and one release the list no longer contains the key.
    if (!key.pressed) {
        actions.append({ key.scanCode, false });
        pressedKeys.removeAll(key.scanCode);
        return actions;
    }
    pressedKeys.append(key.scanCode);
    // With left Ctrl and right Alt both down, the guest should hold right Alt alone. If Ctrl
    // (0x1D) is held and right Alt (0x138) is pressed, the answer is release 0x1D, press 0x138,
    // and Ctrl leaves the list. A later Ctrl release is still sent, but finds nothing to remove.
    if (pressedKeys.contains(LeftCtrl) && pressedKeys.contains(RightAlt)) {
        actions.append({ LeftCtrl, false });
        actions.append({ RightAlt, true });
        pressedKeys.removeAll(LeftCtrl);
        pressedKeys.append(RightAlt);
        return actions;
    }
    actions.append({ key.scanCode, true });
    return actions;
}

// Creates the session, sets its properties from the stored endpoint and starts connecting. The
// handlers and properties have to be in place before spice_session_connect. A call while a session
// exists does nothing. As the password is cleared here, reopening a console that needs one
// requires setRemoteDisplayInfo first.
void SpiceWorker::_openConnectionSlot()
{
    if (m_session)
        return;
    m_closing = false;
    m_session = spice_session_new();
    spice_set_session_option(m_session);

    const QByteArray host = m_remoteDisplayInfo.host.toUtf8();
    const QByteArray port = QByteArray::number(m_remoteDisplayInfo.port);
    const QByteArray password = m_remoteDisplayInfo.password.toUtf8();
    // The session holds the password from now on; the worker does not.
    m_remoteDisplayInfo.password.clear();

    g_signal_connect(m_session, "channel-new", G_CALLBACK(SpiceCallbacks::channelNew), this);
    g_signal_connect(m_session, "channel-destroy", G_CALLBACK(SpiceCallbacks::channelDestroy), this);
    // The session copies string properties, so the local byte arrays may end with this method.
    g_object_set(m_session, "host", host.constData(), "password", password.constData(), nullptr);

    if (m_remoteDisplayInfo.tls) {
        // Every channel over TLS, checked against the given CA and subject;
        // no plain port to fall back to.
        const gchar* secureChannels[] = { "all", nullptr };
        g_object_set(m_session, "tls-port", port.constData(), "secure-channels", secureChannels, nullptr);
        const QByteArray ca = m_remoteDisplayInfo.caCertificate.toUtf8();
        // Without a certificate the property is left unset. The session keeps its own reference to
        // the bytes, so the one made here is released right away.
        if (!ca.isEmpty()) {
            GByteArray* bytes = g_byte_array_new();
            g_byte_array_append(bytes, reinterpret_cast<const guint8*>(ca.constData()), guint(ca.size()));
            g_object_set(m_session, "ca", bytes, nullptr);
            g_byte_array_unref(bytes);
        }
        const QByteArray subject = m_remoteDisplayInfo.certificateSubject.toUtf8();
        if (!subject.isEmpty())
            g_object_set(m_session, "cert-subject", subject.constData(), "verify", SPICE_SESSION_VERIFY_SUBJECT,
                         nullptr);
    } else {
        g_object_set(m_session, "port", port.constData(), nullptr);
    }
    g_object_set(m_session, "enable-usbredir", TRUE, nullptr);

    // Failing to get a device manager is not fatal: the error is dropped and the console opens
    // without a local device list.
    GError* error = nullptr;
    if (SpiceUsbDeviceManager* devices = spice_usb_device_manager_get(m_session, &error))
        m_spiceUsbManager->setDeviceManager(devices);
    g_clear_error(&error);

    // Only starts the connection; success and failure arrive later as channel events.
    spice_session_connect(m_session);
}

// For use inside the library's callbacks: closing there would tear down the channel whose signal
// is still being delivered. The queued call runs after the callback has returned.
void SpiceWorker::_closeLater()
{
    m_closing = true;
    QMetaObject::invokeMethod(this, &SpiceWorker::_closeConnectionSlot, Qt::QueuedConnection);
}

// Reached by request, through _closeLater and from the destructor. The session pointer makes it
// run once: a further call finds null and returns, so connectionEnded is emitted once per session.
void SpiceWorker::_closeConnectionSlot()
{
    _cancelRefresh();
    if (!m_session)
        return;
    m_closing = true;
    // The handlers are removed before the session is disconnected, so no callback runs during the
    // teardown. As channelDestroy is then not called either, the channel pointers and flags are
    // reset by hand below.
    for (SpiceChannel* channel : qAsConst(m_channels))
        g_signal_handlers_disconnect_matched(channel, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    g_signal_handlers_disconnect_matched(m_session, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    m_channels.clear();
    // Order matters: without a device manager disconnectAllDevices does nothing, so it comes
    // before the null. The manager belongs to the session, so it is let go before the session's
    // reference is dropped.
    m_spiceUsbManager->disconnectAllDevices();
    m_spiceUsbManager->setDeviceManager(nullptr);
    spice_session_disconnect(m_session);
    m_usbRedirection.storeRelease(0);
    Q_EMIT canRedirectUsbChanged();
    Q_EMIT connectionEnded();
    // Gives up the reference from spice_session_new, after everything that depends on the session
    // has been told.
    g_object_unref(m_session);
    m_session = nullptr;
    m_agentConnected = false;
    m_mainChannel = nullptr;
    m_inputsChannel = nullptr;
    m_surfaceData = nullptr;
}

// Without an inputs channel the event is dropped before keyActions, so m_pressedKeys does not
// record a key that the guest was not sent.
void SpiceWorker::keyboardEventReceive(KeyInfo keyInfo)
{
    if (!m_inputsChannel)
        return;
    const QList<QPair<quint32, bool>> actions = keyActions(m_pressedKeys, keyInfo);
    for (const QPair<quint32, bool>& action : actions) {
        if (action.second)
            spice_inputs_channel_key_press(m_inputsChannel, action.first);
        else
            spice_inputs_channel_key_release(m_inputsChannel, action.first);
    }
}

// Once the focus is lost, the release of a held key goes to another window, and the key would stay
// down in the guest. The list is emptied even without a channel, so nothing carries over.
void SpiceWorker::releaseAllKeysSlot()
{
    if (m_inputsChannel) {
        for (quint32 key : qAsConst(m_pressedKeys))
            spice_inputs_channel_key_release(m_inputsChannel, key);
        // The buttons held when the console lost the focus are let go too.
        for (int button = MouseInfo::LeftButton; button <= MouseInfo::RightButton; ++button) {
            if (m_buttonState & ButtonMask[button]) {
                // The bit is cleared first, so each release is sent with the buttons still held:
                // with left and right down, the left release carries only the right bit.
                m_buttonState &= ~ButtonMask[button];
                spice_inputs_channel_button_release(m_inputsChannel, button, m_buttonState);
            }
        }
    }
    m_pressedKeys.clear();
}

void SpiceWorker::resyncKeyboardLeds()
{
    if (!m_inputsChannel)
        return;
    // A negative value means that no lock state is available; the guest's locks are then left as
    // they are.
    const int locks = KeyboardEventFilter::lockKeyState();
    if (locks >= 0)
        spice_inputs_channel_set_key_locks(m_inputsChannel, guint(locks));
}

void SpiceWorker::mouseEventReceive(MouseInfo mouseInfo)
{
    if (!m_inputsChannel)
        return;
    const int button = mouseInfo.button;
    // Also guards the index into ButtonMask, which has entries for 0 to 3 only.
    const bool realButton = button >= MouseInfo::LeftButton && button <= MouseInfo::RightButton;
    switch (mouseInfo.type) {
    case MouseInfo::Move:
        if (m_mouseMode == ServerMouseMode) {
            // -1 means that no position is known yet, so the first move sends no motion and only
            // sets the start. After that the difference is sent: from x 100 to x 103 gives dx 3.
            const int dx = m_lastX == -1 ? 0 : mouseInfo.x - m_lastX;
            const int dy = m_lastY == -1 ? 0 : mouseInfo.y - m_lastY;
            spice_inputs_channel_motion(m_inputsChannel, dx, dy, m_buttonState);
            m_lastX = mouseInfo.x;
            m_lastY = mouseInfo.y;
        } else if (m_mouseMode == ClientMouseMode) {
            spice_inputs_channel_position(m_inputsChannel, mouseInfo.x, mouseInfo.y, 0, m_buttonState);
        }
        break;
    case MouseInfo::WheelUp:
    case MouseInfo::WheelDown: {
        // One wheel step is a press and release of a wheel button. It is not entered in
        // m_buttonState, as nothing stays held.
        const int wheel = mouseInfo.type == MouseInfo::WheelUp ? SPICE_MOUSE_BUTTON_UP : SPICE_MOUSE_BUTTON_DOWN;
        spice_inputs_channel_button_press(m_inputsChannel, wheel, 0);
        spice_inputs_channel_button_release(m_inputsChannel, wheel, 0);
        break;
    }
    case MouseInfo::Press:
    // A double click is sent as a further press, so that the release after it has a matching
    // button down.
    case MouseInfo::DoubleClick:
        if (realButton) {
            spice_inputs_channel_button_press(m_inputsChannel, button, 0);
            m_buttonState |= ButtonMask[button];
        }
        break;
    case MouseInfo::Release:
        if (realButton) {
            spice_inputs_channel_button_release(m_inputsChannel, button, 0);
            m_buttonState &= ~ButtonMask[button];
        }
        break;
    default:
        break;
    }
}

void SpiceWorker::clipboardDataEventReceive(QString text)
{
    _clipboardToGuest(ClipboardSelection, text);
}

void SpiceWorker::clipboardSelectionEventReceive(QString text)
{
    _clipboardToGuest(PrimarySelection, text);
}

// Decides what to tell the guest and remembers the text. With "a" stored, "a" gives Nothing, "b"
// gives Grab and an empty text gives Release. The stored text is what clipboardRequest later hands
// out.
SpiceWorker::ClipboardOffer SpiceWorker::clipboardOffer(QString& stored, const QString& text)
{
    // The text that came from the guest is not offered back to it.
    if (text == stored)
        return ClipboardOffer::Nothing;
    stored = text;
    return text.isEmpty() ? ClipboardOffer::Release : ClipboardOffer::Grab;
}

void SpiceWorker::_clipboardToGuest(unsigned int selection, const QString& text)
{
    // Checked before clipboardOffer, which stores the text: one that could not be announced is not
    // remembered as offered, and can be offered when it is sent again.
    if (!m_agentConnected || !m_mainChannel)
        return;
    switch (clipboardOffer(selection == ClipboardSelection ? m_clipboardData : m_clipboardSelection, text)) {
    case ClipboardOffer::Nothing:
        break;
    case ClipboardOffer::Release:
        spice_main_channel_clipboard_selection_release(m_mainChannel, selection);
        break;
    case ClipboardOffer::Grab: {
        guint32 types[] = { Utf8Text };
        spice_main_channel_clipboard_selection_grab(m_mainChannel, selection, types, 1);
        break;
    }
    }
}

// Starts copying the dropped files into the guest through the main channel. The outcome is only
// logged, by fileTransferFinished, which gets no worker pointer because the transfer may outlast
// the worker.
void SpiceWorker::dropEventReceive(QStringList files)
{
    if (!m_mainChannel)
        return;
    QVector<GFile*> sources;
    for (const QString& file : qAsConst(files))
        sources.append(g_file_new_for_path(file.toUtf8().constData()));
    // The library reads the array up to a null entry, so the terminator is required; the loop
    // below skips it.
    sources.append(nullptr);
    spice_main_channel_file_copy_async(m_mainChannel, sources.data(), G_FILE_COPY_NONE, nullptr, nullptr, nullptr,
                                       SpiceCallbacks::fileTransferFinished, nullptr);
    for (GFile* source : qAsConst(sources)) {
        if (source)
            g_object_unref(source);
    }
}

// The size is kept even when it cannot be sent yet; agentUpdate tries again once the agent is
// connected.
void SpiceWorker::_setRequestedSize(const QSize& size)
{
    m_requestedSize = size;
    _syncDisplaySize();
}

// Needs the main channel, the agent and a size above zero in both directions. View size and agent
// may come in either order, and whichever is last triggers the request.
void SpiceWorker::_syncDisplaySize()
{
    if (!m_mainChannel || !m_agentConnected || m_requestedSize.width() <= 0 || m_requestedSize.height() <= 0)
        return;
    // Display 0 is enabled without an update of its own, then given its size at position 0, 0; the
    // explicit send at the end passes both to the guest together.
    spice_main_channel_update_display_enabled(m_mainChannel, 0, true, false);
    spice_main_channel_update_display(m_mainChannel, 0, 0, 0, m_requestedSize.width(), m_requestedSize.height(), true);
    spice_main_channel_send_monitor_config(m_mainChannel);
}

} // namespace RemoteAccess
