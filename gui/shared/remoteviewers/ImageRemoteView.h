// The view of a console whose picture arrives as images. It is sized to the
// console and paints it unscaled, so a widget position is a console pixel.
// The keyboard follows the pointer: the view takes the keyboard while the
// pointer is over it. Only the console that has the focus exchanges the
// clipboard with this computer; guest text that arrives meanwhile waits for
// the next focus-in, where the newer of the two texts wins.
#ifndef REMOTEACCESS_IMAGEREMOTEVIEW_H
#define REMOTEACCESS_IMAGEREMOTEVIEW_H

#include "KeyInfo.h"
#include "MouseInfo.h"
#include "RemoteView.h"

#include <QClipboard>
#include <QImage>
#include <QPixmap>
#include <QStringList>

namespace RemoteAccess
{

class ImageRemoteView : public RemoteView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit ImageRemoteView(QWidget* parent = nullptr);
    ~ImageRemoteView() override;

    void setDisplay(RemoteAccess::Display* display) override;

    // Sends Ctrl+Alt+key to the console of the view: Ctrl, Alt and the key
    // pressed, then released in the same order. Nothing for a widget that is
    // not an image view.
    static void sendCtrlAltKey(QWidget* view, int scanCode);

    // A pointer position in console pixels: each coordinate rounded to the
    // nearest integer, halves upward.
    static QPoint consolePosition(const QPointF& position);
    static int consoleButton(Qt::MouseButton button);

Q_SIGNALS:
    void mouseEvent(RemoteAccess::MouseInfo info);
    void keyEvent(RemoteAccess::KeyInfo info);
    void clipboardDataEvent(QString text);
    void clipboardSelectionEvent(QString text);
    void focusInEvent();
    void focusOutEvent();
    void enterEvent();
    void dropFilesEvent(QStringList files);

public Q_SLOTS:
    void imageReceive(QImage image, int x, int y, int w, int h);
    void sizeChange(QSize size);
    void clearImage();
    void cursorReceive(QImage image, int hotX, int hotY);
    void connectionEnd();
    void clipboardDataEventSlot(QString text);
    void clipboardSelectionEventSlot(QString text);
    void clipboardDataClearedSlot();
    void clipboardSelectionClearedSlot();

private Q_SLOTS:
    void _clipboardDataChangedSlot();
    void _clipboardSelectionChangedSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Without the system-wide keyboard capture (not on X11), keys reach the
    // console through Qt's key events.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Guest text that came while the view had no focus.
    struct PendingText
    {
        QString text;
        bool waiting = false;
    };

    void _sendMouse(QMouseEvent* event, int type);
    void _sendKey(QKeyEvent* event, bool pressed);
    void _guestText(QClipboard::Mode mode, const QString& text, bool cleared);
    void _hostChanged(QClipboard::Mode mode);
    void _syncClipboardOnFocus(QClipboard::Mode mode);

    QPixmap m_pixmap;
    PendingText m_guestData;
    PendingText m_guestSelection;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_IMAGEREMOTEVIEW_H
