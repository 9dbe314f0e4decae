// The GUI-thread side of one console connection: the protocol worker (in the
// GLib thread) and the console view exchange picture and input through it
// without knowing each other. It also keeps the picture for screenshots.
#ifndef REMOTEACCESS_DISPLAY_H
#define REMOTEACCESS_DISPLAY_H

#include <QImage>
#include <QObject>

namespace RemoteAccess
{

class Display : public QObject
{
    Q_OBJECT

public:
    explicit Display(QObject* parent = nullptr);
    ~Display() override;

    // The console's current picture.
    virtual QImage screenshot() const = 0;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_DISPLAY_H
