// The widget that shows one console. A view is made for a display by the
// view factory and stays tied to that display for its whole life.
#ifndef REMOTEACCESS_REMOTEVIEW_H
#define REMOTEACCESS_REMOTEVIEW_H

#include <QSize>
#include <QWidget>

namespace RemoteAccess
{

class Display;

class RemoteView : public QWidget
{
    Q_OBJECT

public:
    explicit RemoteView(QWidget* parent = nullptr);
    ~RemoteView() override;

    // Ties the view to its display.
    virtual void setDisplay(RemoteAccess::Display* display) = 0;
    virtual void unsetDisplay();

Q_SIGNALS:
    // The view asks to be shown full screen.
    void requestFullscreen();
    // The room now available for the console picture.
    void resized(QSize size);
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_REMOTEVIEW_H
