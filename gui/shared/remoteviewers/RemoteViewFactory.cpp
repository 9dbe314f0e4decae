/*
 * Picks the view for a display from a table, filled by the constructor, that maps a display's
 * class name to the meta-object of its view class.
 */
#include "RemoteViewFactory.h"

#include "ImageDisplay.h"
#include "ImageRemoteView.h"
#include "WidgetDisplay.h"
#include "WidgetRemoteView.h"

#include <QDebug>

namespace RemoteAccess
{

RemoteViewFactory::RemoteViewFactory(QObject* parent)
    : QObject(parent)
{
    m_viewClasses.insert(QString::fromLatin1(ImageDisplay::staticMetaObject.className()),
                         ImageRemoteView::staticMetaObject);
    m_viewClasses.insert(QString::fromLatin1(WidgetDisplay::staticMetaObject.className()),
                         WidgetRemoteView::staticMetaObject);
}

RemoteViewFactory::~RemoteViewFactory() = default;

RemoteView* RemoteViewFactory::createRemoteView(Display* display) const
{
    if (!display)
        return nullptr;
    // className() gives the name of the object's own class, so a class derived from ImageDisplay
    // with its own Q_OBJECT would need its own entry.
    const auto found = m_viewClasses.constFind(QString::fromLatin1(display->metaObject()->className()));
    if (found == m_viewClasses.cend()) {
        qDebug().noquote() << tr("the factory does not contains this type of display");
        return nullptr;
    }
    // newInstance() without arguments works only if the view class has a Q_INVOKABLE constructor
    // callable that way; otherwise it yields null.
    auto* view = qobject_cast<RemoteView*>(found.value().newInstance());
    if (!view)
        return nullptr;
    view->setDisplay(display);
    return view;
}

} // namespace RemoteAccess
