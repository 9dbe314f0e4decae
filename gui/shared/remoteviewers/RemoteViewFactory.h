// Pairs a display with the view that can show it, by the display's class.
#ifndef REMOTEACCESS_REMOTEVIEWFACTORY_H
#define REMOTEACCESS_REMOTEVIEWFACTORY_H

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace RemoteAccess
{

class Display;
class RemoteView;

class RemoteViewFactory : public QObject
{
    Q_OBJECT

public:
    explicit RemoteViewFactory(QObject* parent = nullptr);
    ~RemoteViewFactory() override;

    // A new view, without parent and hidden, tied to the display; null when
    // no view class shows displays of that exact class.
    RemoteView* createRemoteView(RemoteAccess::Display* display) const;

private:
    QHash<QString, QMetaObject> m_viewClasses;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_REMOTEVIEWFACTORY_H
