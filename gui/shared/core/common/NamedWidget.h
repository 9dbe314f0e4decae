#ifndef CPN_NAMEDWIDGET_H
#define CPN_NAMEDWIDGET_H

#include <QString>
#include <QVariant>

namespace Cpn {

// Gives a widget built in code its object name and, when cssClass is set,
// the "class" property the style sheet selects on; returns the widget so
// that it can be named where it is created.
template <typename W>
W *named(W *widget, const char *name, const char *cssClass = nullptr)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (cssClass)
        widget->setProperty("class", QString::fromLatin1(cssClass));
    return widget;
}

} // namespace Cpn

#endif // CPN_NAMEDWIDGET_H
