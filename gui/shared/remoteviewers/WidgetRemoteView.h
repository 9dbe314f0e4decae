// The view of a display that brings its own widget: it embeds that widget.
#ifndef REMOTEACCESS_WIDGETREMOTEVIEW_H
#define REMOTEACCESS_WIDGETREMOTEVIEW_H

#include "RemoteView.h"

#include <QPointer>

namespace RemoteAccess
{

class WidgetRemoteView : public RemoteView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit WidgetRemoteView(QWidget* parent = nullptr);
    ~WidgetRemoteView() override;

    void setDisplay(RemoteAccess::Display* display) override;
    void unsetDisplay() override;
    // The embedded widget; null without one.
    QWidget* displayWidget() const;

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_displayWidget;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_WIDGETREMOTEVIEW_H
