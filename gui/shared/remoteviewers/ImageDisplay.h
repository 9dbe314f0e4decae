// The display of a console whose picture arrives as images: it relays the
// worker's picture, cursor and clipboard to the view, the view's input,
// focus, size and file drops to the worker, and keeps the picture as far as
// it has received it.
#ifndef REMOTEACCESS_IMAGEDISPLAY_H
#define REMOTEACCESS_IMAGEDISPLAY_H

#include "Display.h"
#include "KeyInfo.h"
#include "MouseInfo.h"

#include <QSize>
#include <QStringList>

namespace RemoteAccess
{

class ImageDisplay : public Display
{
    Q_OBJECT

public:
    explicit ImageDisplay(QObject* parent = nullptr);
    ~ImageDisplay() override;

    // A shared copy of the picture: no pixel is copied.
    QImage screenshot() const override;

Q_SIGNALS:
    void mouseEventReceived(RemoteAccess::MouseInfo info);
    void keyboardEventReceived(RemoteAccess::KeyInfo info);
    // The rectangle (x, y, width, height) of the console picture.
    void imageChanged(QImage image, int x, int y, int width, int height);
    void clearImaged();
    void sizeChanged(QSize size);
    // A new pointer shape and its hot spot; a null image hides the pointer.
    void cursorChanged(QImage image, int x, int y);
    void clipboardDataHostToGuest(QString text);
    void clipboardDataGuestToHost(QString text);
    void clipboardSelectionHostToGuest(QString text);
    void clipboardSelectionGuestToHost(QString text);
    void clipboardDataClearedGuestToHost();
    void clipboardSelectionClearedGuestToHost();
    void focusInEvent();
    void focusOutEvent();
    void enterEvent();
    // The view has this much room for the console picture.
    void resized(QSize size);
    void dropEventReceived(QStringList files);

private Q_SLOTS:
    void _imageChangedSlot(QImage image, int x, int y, int width, int height);
    void _clearImagedSlot();
    void _sizeChangedSlot(QSize size);

private:
    QImage m_image;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_IMAGEDISPLAY_H
