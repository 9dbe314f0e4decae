// What the worker registry keeps for one remote-display protocol: the
// worker class that speaks it, and whether it is offered only while the
// mosaic is on. An empty registration (null meta-object) stands for none.
#ifndef REMOTEACCESS_WORKERREGISTRATION_H
#define REMOTEACCESS_WORKERREGISTRATION_H

#include <QMetaObject>

namespace RemoteAccess
{

struct WorkerRegistration
{
    QMetaObject metaObject{};
    bool mosaicOnly = false;

    bool isEmpty() const { return metaObject.d.data == nullptr; }
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_WORKERREGISTRATION_H
