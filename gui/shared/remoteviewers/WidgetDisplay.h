// A display around a widget that a protocol library draws itself; the widget
// is not owned.
#ifndef REMOTEACCESS_WIDGETDISPLAY_H
#define REMOTEACCESS_WIDGETDISPLAY_H

#include "Display.h"

#include <QPointer>
#include <QWidget>

namespace RemoteAccess
{

class WidgetDisplay : public Display
{
    Q_OBJECT

public:
    WidgetDisplay(QWidget* widget, QObject* parent = nullptr);
    ~WidgetDisplay() override;

    // The widget it was built with; null when none, or once it is gone.
    QWidget* widget() const;
    // A black 200 x 200 picture: the widget draws outside our reach.
    QImage screenshot() const override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_WIDGETDISPLAY_H
