/*
 * Carries a widget through the Display interface, holding it by QPointer so that widget() turns
 * null once the widget is deleted.
 */
#include "WidgetDisplay.h"

namespace RemoteAccess
{

WidgetDisplay::WidgetDisplay(QWidget* widget, QObject* parent)
    : Display(parent)
    , m_widget(widget)
{ }

WidgetDisplay::~WidgetDisplay() = default;

QWidget* WidgetDisplay::widget() const
{
    return m_widget;
}

QImage WidgetDisplay::screenshot() const
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace RemoteAccess
