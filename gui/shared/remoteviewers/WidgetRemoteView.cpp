/*
 * Embeds the display's own widget without margins and directs keyboard focus to it. A display of
 * another class, or one whose widget is gone, leaves the view empty.
 */
#include "WidgetRemoteView.h"

#include "WidgetDisplay.h"

#include <QEvent>
#include <QHBoxLayout>

namespace RemoteAccess
{

WidgetRemoteView::WidgetRemoteView(QWidget* parent)
    : RemoteView(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_NativeWindow);
    setMouseTracking(true);
}

WidgetRemoteView::~WidgetRemoteView() = default;

void WidgetRemoteView::setDisplay(Display* display)
{
    auto* widgetDisplay = qobject_cast<WidgetDisplay*>(display);
    if (!widgetDisplay)
        return;
    m_displayWidget = widgetDisplay->widget();
    if (!m_displayWidget)
        return;
    // Adding it to the layout also makes the widget a child of this view.
    layout()->addWidget(m_displayWidget);
    resize(m_displayWidget->size());
    m_displayWidget->setFocusPolicy(Qt::WheelFocus);
    setFocusProxy(m_displayWidget);
    setFocus(Qt::OtherFocusReason);
}

void WidgetRemoteView::unsetDisplay()
{
    // This ends only the layout's management; the widget's parent stays the same.
    if (m_displayWidget)
        layout()->removeWidget(m_displayWidget);
}

QWidget* WidgetRemoteView::displayWidget() const
{
    return m_displayWidget;
}

bool WidgetRemoteView::event(QEvent* event)
{
    // Accepting this event makes Qt deliver the keys as an ordinary key press instead of
    // triggering a shortcut of the application, so the combination can reach the console.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return RemoteView::event(event);
}

} // namespace RemoteAccess
