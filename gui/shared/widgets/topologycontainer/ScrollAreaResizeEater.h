// Tells a console view the room its scroll area gives it, once resizing has
// paused for 300 ms, so that the guest is asked for one new screen size
// instead of one per step of a drag.
#ifndef CPN_SCROLLAREARESIZEEATER_H
#define CPN_SCROLLAREARESIZEEATER_H

#include <QObject>
#include <QSize>

class QScrollArea;
class QTimer;

namespace RemoteAccess
{
class RemoteView;
}

namespace Cpn
{

class ScrollAreaResizeEater : public QObject
{
    Q_OBJECT

public:
    static constexpr int Delay = 300;

    // A child of the scroll area, watching its viewport.
    ScrollAreaResizeEater(QScrollArea* scrollArea, RemoteAccess::RemoteView* view);
    ~ScrollAreaResizeEater() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RemoteAccess::RemoteView* m_view;
    QSize m_lastSize = QSize(-1, -1);
    QTimer* m_timer;
};

} // namespace Cpn

#endif // CPN_SCROLLAREARESIZEEATER_H
