/*
 * Shows a console picture in a widget and turns the widget's mouse, key, focus, clipboard and drop
 * events into signals. setDisplay joins these signals to an ImageDisplay and the display's signals
 * to the slots here; picture updates collect in m_pixmap, which paintEvent draws. Focus governs
 * the rest: entering with the pointer takes keyboard and focus, focusInEvent installs the shortcut
 * filter and settles the clipboard, and leaving undoes the grab and the focus. sizeChange must
 * come before the first image, since there is no pixmap to draw into until then.
 */
#include "ImageRemoteView.h"

#include "ImageDisplay.h"
#include "KeyboardEventFilter.h"

#include <CpnMainWindow.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

namespace RemoteAccess
{

namespace
{

const quint32 LeftCtrl = 0x1D;
const quint32 LeftAlt = 0x38;

} // namespace

ImageRemoteView::ImageRemoteView(QWidget* parent)
    : RemoteView(parent)
{
    // Queued connections look argument types up by name, so both are registered under the full
    // names that the signals use.
    qRegisterMetaType<RemoteAccess::KeyInfo>("RemoteAccess::KeyInfo");
    qRegisterMetaType<RemoteAccess::MouseInfo>("RemoteAccess::MouseInfo");
    // Qt does not erase the background before paintEvent; sizeChange gives widget and pixmap the
    // same size, so that the picture covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must reach the console even while no button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setFocus(Qt::OtherFocusReason);
    QClipboard* clipboard = QApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &ImageRemoteView::_clipboardDataChangedSlot);
    connect(clipboard, &QClipboard::selectionChanged, this, &ImageRemoteView::_clipboardSelectionChangedSlot);
    setCursor(Qt::BlankCursor);
    setAcceptDrops(true);
}

ImageRemoteView::~ImageRemoteView()
{
    // The view can go away while it is still installed as a filter; removing one that is not
    // installed does nothing.
    if (Cpn::CpnMainWindow* window = Cpn::CpnMainWindow::mainWindow())
        window->removeEventFilter(this);
}

// Call it once for each display: earlier connections are not undone, so a second call with the
// same display would deliver every event twice. A display that is not an ImageDisplay is ignored.
void ImageRemoteView::setDisplay(Display* display)
{
    auto* image = qobject_cast<ImageDisplay*>(display);
    if (!image)
        return;
    connect(this, &ImageRemoteView::keyEvent, image, &ImageDisplay::keyboardEventReceived);
    connect(this, &ImageRemoteView::mouseEvent, image, &ImageDisplay::mouseEventReceived);
    connect(this, &ImageRemoteView::clipboardDataEvent, image, &ImageDisplay::clipboardDataHostToGuest);
    connect(this, &ImageRemoteView::clipboardSelectionEvent, image, &ImageDisplay::clipboardSelectionHostToGuest);
    // The signal shares its name with the event handler that takes a QFocusEvent; the empty
    // qOverload picks the one without arguments.
    connect(this, qOverload<>(&ImageRemoteView::focusInEvent), image, &ImageDisplay::focusInEvent);
    connect(this, qOverload<>(&ImageRemoteView::focusOutEvent), image, &ImageDisplay::focusOutEvent);
    connect(this, qOverload<>(&ImageRemoteView::enterEvent), image, &ImageDisplay::enterEvent);
    connect(this, &RemoteView::resized, image, &ImageDisplay::resized);
    connect(this, &ImageRemoteView::dropFilesEvent, image, &ImageDisplay::dropEventReceived);
    connect(image, &ImageDisplay::clearImaged, this, &ImageRemoteView::clearImage);
    connect(image, &ImageDisplay::cursorChanged, this, &ImageRemoteView::cursorReceive);
    connect(image, &ImageDisplay::imageChanged, this, &ImageRemoteView::imageReceive);
    connect(image, &ImageDisplay::sizeChanged, this, &ImageRemoteView::sizeChange);
    connect(image, &ImageDisplay::clipboardDataGuestToHost, this, &ImageRemoteView::clipboardDataEventSlot);
    connect(image, &ImageDisplay::clipboardSelectionGuestToHost, this, &ImageRemoteView::clipboardSelectionEventSlot);
    connect(image, &ImageDisplay::clipboardDataClearedGuestToHost, this, &ImageRemoteView::clipboardDataClearedSlot);
    connect(image, &ImageDisplay::clipboardSelectionClearedGuestToHost, this,
            &ImageRemoteView::clipboardSelectionClearedSlot);
}

// Emits keyEvent directly, so it works without the focus and does not pass through
// KeyboardEventFilter.
void ImageRemoteView::sendCtrlAltKey(QWidget* view, int scanCode)
{
    auto* imageView = qobject_cast<ImageRemoteView*>(view);
    if (!imageView)
        return;
    const quint32 key = quint32(scanCode);
    for (const KeyInfo& info : { KeyInfo{ LeftCtrl, true }, KeyInfo{ LeftAlt, true }, KeyInfo{ key, true },
                                 KeyInfo{ LeftCtrl, false }, KeyInfo{ LeftAlt, false }, KeyInfo{ key, false } })
        Q_EMIT imageView->keyEvent(info);
}

// For example 10.4 becomes 10, 10.5 becomes 11 and -0.5 becomes 0. Adding 0.5 and taking the floor
// keeps halves going upward for negative positions too, which a drag beyond the left or top edge
// can produce.
QPoint ImageRemoteView::consolePosition(const QPointF& position)
{
    return QPoint(int(std::floor(position.x() + 0.5)), int(std::floor(position.y() + 0.5)));
}

int ImageRemoteView::consoleButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseInfo::LeftButton;
    case Qt::MiddleButton:
        return MouseInfo::MiddleButton;
    case Qt::RightButton:
        return MouseInfo::RightButton;
    // Extra buttons, such as back and forward, still produce a mouse event, but one that carries
    // NoButton.
    default:
        return MouseInfo::NoButton;
    }
}

void ImageRemoteView::imageReceive(QImage image, int x, int y, int w, int h)
{
    if (m_pixmap.isNull() || image.isNull())
        return;
    const QRect target(x, y, w, h);
    {
        // The inner block ends the painter, and with it the drawing on the pixmap, before the
        // repaint is requested.
        QPainter painter(&m_pixmap);
        if (image.size() == target.size())
            painter.drawImage(target.topLeft(), image);
        else
            painter.drawImage(target, image);
    }
    // Picture and widget share one coordinate system, so only the changed rectangle needs
    // repainting.
    update(target);
}

void ImageRemoteView::sizeChange(QSize size)
{
    if (size.isEmpty())
        return;
    // Not cleared: the whole picture follows a new size.
    m_pixmap = QPixmap(size);
    resize(size);
    // Tells a surrounding layout to ask for the view's size again.
    updateGeometry();
}

void ImageRemoteView::clearImage()
{
    // Keeps the pixmap's size, so later images still have something to draw into.
    if (!m_pixmap.isNull())
        m_pixmap.fill(Qt::black);
    update();
}

void ImageRemoteView::cursorReceive(QImage image, int hotX, int hotY)
{
    if (image.isNull())
        setCursor(Qt::BlankCursor);
    else
        setCursor(QCursor(QPixmap::fromImage(image), hotX, hotY));
}

void ImageRemoteView::connectionEnd()
{
    close();
}

void ImageRemoteView::clipboardDataEventSlot(QString text)
{
    _guestText(QClipboard::Clipboard, text, false);
}

void ImageRemoteView::clipboardSelectionEventSlot(QString text)
{
    _guestText(QClipboard::Selection, text, false);
}

void ImageRemoteView::clipboardDataClearedSlot()
{
    _guestText(QClipboard::Clipboard, QString(), true);
}

void ImageRemoteView::clipboardSelectionClearedSlot()
{
    _guestText(QClipboard::Selection, QString(), true);
}

// With the focus, the guest's text or clearing goes to this computer's clipboard at once. Without
// it, only the latest text of each mode is kept: "a" followed by "b" leaves "b" waiting, and a
// clearing afterwards leaves nothing waiting. _syncClipboardOnFocus picks up what waits.
void ImageRemoteView::_guestText(QClipboard::Mode mode, const QString& text, bool cleared)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    PendingText& pending = mode == QClipboard::Selection ? m_guestSelection : m_guestData;
    if (!hasFocus()) {
        // Kept for the next focus-in, unless this computer's clipboard
        // changes first. A guest that gave its clipboard up has nothing to
        // keep.
        pending.waiting = !cleared;
        pending.text = text;
        return;
    }
    // Text still waiting from before is older than this one and must not be applied at a later
    // focus-in.
    pending.waiting = false;
    if (cleared)
        clipboard->clear(mode);
    else
        clipboard->setText(text, mode);
}

void ImageRemoteView::_clipboardDataChangedSlot()
{
    _hostChanged(QClipboard::Clipboard);
}

void ImageRemoteView::_clipboardSelectionChangedSlot()
{
    _hostChanged(QClipboard::Selection);
}

void ImageRemoteView::_hostChanged(QClipboard::Mode mode)
{
    if (!hasFocus()) {
        // This computer's text is now newer than the guest's.
        (mode == QClipboard::Selection ? m_guestSelection : m_guestData).waiting = false;
        return;
    }
    // The text is empty when the clipboard holds something else, such as an image; the signal is
    // sent all the same.
    const QString text = QApplication::clipboard()->text(mode);
    if (mode == QClipboard::Selection)
        Q_EMIT clipboardSelectionEvent(text);
    else
        Q_EMIT clipboardDataEvent(text);
}

// If the guest sent "a" and then "b" was copied here, _hostChanged has already ended the wait, and
// "b" goes to the guest. In the opposite order "a" is still waiting and replaces "b".
void ImageRemoteView::_syncClipboardOnFocus(QClipboard::Mode mode)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    PendingText& pending = mode == QClipboard::Selection ? m_guestSelection : m_guestData;
    if (pending.waiting) {
        // The guest's text came last: it replaces this computer's, and the
        // change this makes is not offered back to the guest.
        pending.waiting = false;
        clipboard->setText(pending.text, mode);
        return;
    }
    // The clipboard may have changed while another console or program had
    // the focus: this console gets it now.
    _hostChanged(mode);
}

bool ImageRemoteView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event before it matches a key against shortcuts. Accepting it makes the key
    // arrive as an ordinary key press, so a combination that the main window uses as a shortcut
    // reaches the console instead.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return RemoteView::eventFilter(watched, event);
}

void ImageRemoteView::_sendMouse(QMouseEvent* event, int type)
{
    const QPoint position = consolePosition(event->localPos());
    MouseInfo info;
    info.x = position.x();
    info.y = position.y();
    // This is the button that changed, not those held down; for a move Qt reports no button, even
    // during a drag.
    info.button = consoleButton(event->button());
    info.type = type;
    Q_EMIT mouseEvent(info);
}

void ImageRemoteView::mousePressEvent(QMouseEvent* event)
{
    _sendMouse(event, MouseInfo::Press);
}

void ImageRemoteView::mouseReleaseEvent(QMouseEvent* event)
{
    _sendMouse(event, MouseInfo::Release);
}

void ImageRemoteView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this in place of the second press, so a double click reaches the console as Press,
    // Release, DoubleClick, Release.
    _sendMouse(event, MouseInfo::DoubleClick);
}

void ImageRemoteView::mouseMoveEvent(QMouseEvent* event)
{
    _sendMouse(event, MouseInfo::Move);
}

void ImageRemoteView::wheelEvent(QWheelEvent* event)
{
    // The one delta of the turn: the vertical one, or the horizontal one
    // when the wheel turned sideways.
    const QPoint angle = event->angleDelta();
    // An angle of (0, -120) gives -120 and a WheelDown; (120, 30) gives 120 and a WheelUp. Only
    // the direction is passed on, not the amount.
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    MouseInfo info;
    info.x = int(event->position().x());
    info.y = int(event->position().y());
    info.button = MouseInfo::NoButton;
    info.type = delta >= 0 ? MouseInfo::WheelUp : MouseInfo::WheelDown;
    Q_EMIT mouseEvent(info);
}

// Translates the native code into the console's scan code and hands it to KeyboardEventFilter
// together with the Shift state. Auto-repeat is not filtered here, so repeats of a held key take
// the same path.
void ImageRemoteView::_sendKey(QKeyEvent* event, bool pressed)
{
    const quint32 scanCode = KeyboardEventFilter::scanCodeOfKeycode(event->nativeScanCode());
    // A key the guest cannot receive is left to the rest of the application.
    if (scanCode == 0) {
        event->ignore();
        return;
    }
    KeyboardEventFilter::deliverKey(this, scanCode, pressed, event->modifiers() & Qt::ShiftModifier);
}

void ImageRemoteView::keyPressEvent(QKeyEvent* event)
{
    _sendKey(event, true);
}

void ImageRemoteView::keyReleaseEvent(QKeyEvent* event)
{
    _sendKey(event, false);
}

void ImageRemoteView::focusInEvent(QFocusEvent* event)
{
    RemoteView::focusInEvent(event);
    Q_EMIT focusInEvent();
    if (Cpn::CpnMainWindow* window = Cpn::CpnMainWindow::mainWindow())
        window->installEventFilter(this);
    // Qt has already made this the focus widget, so hasFocus() is true and _hostChanged sends the
    // text instead of merely ending a wait.
    _syncClipboardOnFocus(QClipboard::Clipboard);
    _syncClipboardOnFocus(QClipboard::Selection);
}

void ImageRemoteView::focusOutEvent(QFocusEvent* event)
{
    RemoteView::focusOutEvent(event);
    Q_EMIT focusOutEvent();
    // From here on the main window's shortcuts work again.
    if (Cpn::CpnMainWindow* window = Cpn::CpnMainWindow::mainWindow())
        window->removeEventFilter(this);
}

void ImageRemoteView::enterEvent(QEvent* event)
{
    RemoteView::enterEvent(event);
    // The grab sends all of the application's key events here. If the window is active and the
    // view had no focus, setFocus runs focusInEvent before it returns, so the clipboard is settled
    // before the enterEvent signal goes out.
    grabKeyboard();
    setFocus(Qt::OtherFocusReason);
    Q_EMIT enterEvent();
}

void ImageRemoteView::leaveEvent(QEvent* event)
{
    RemoteView::leaveEvent(event);
    // Another widget may have taken the keyboard since, and its grab is left alone.
    if (keyboardGrabber() == this)
        releaseKeyboard();
    // Leads to focusOutEvent, which removes the shortcut filter; guest text arriving from now on
    // waits.
    clearFocus();
}

void ImageRemoteView::paintEvent(QPaintEvent* event)
{
    event->accept();
    QPainter painter(this);
    // Drawn from the corner without scaling; Qt clips it to the area being updated. Before the
    // first sizeChange the pixmap is null and nothing is drawn.
    painter.drawPixmap(0, 0, m_pixmap);
}

void ImageRemoteView::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ImageRemoteView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    QStringList files;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        // Only local files have a path to pass on: a file URL for /tmp/a.txt dropped along with a
        // web address yields just /tmp/a.txt.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    Q_EMIT dropFilesEvent(files);
}

} // namespace RemoteAccess
