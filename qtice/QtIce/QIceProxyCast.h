// A shared Qt proxy seen as the Qt proxy of a derived interface, e.g. an
// entity's proxy as its Wi-Fi access point proxy:
//     QSharedPointer<Vsr::ProxyWifiAP> ap = qiceProxyCast<Vsr::ProxyWifiAP, Vsr::WifiAPPrx>(entity);
// Null for null. When the object already is a To, the result shares its
// ownership; otherwise a new To is made over the same remote object
// (unchecked, no remote call) and the same callback adapter, owned through
// deleteQIceObjectProxy. Null as well when that proxy cannot be made because
// its communicator or its connection is gone.
#ifndef QTICE_QICEPROXYCAST_H
#define QTICE_QICEPROXYCAST_H

#include <QtIce/QIceObjectProxy.h>

#include <QSharedPointer>

template<class To, class ToPrx, class From>
QSharedPointer<To> qiceProxyCast(const QSharedPointer<From>& from)
{
    if(!from)
    {
        return QSharedPointer<To>();
    }
    if(qobject_cast<To*>(from.data()))
    {
        return from.template objectCast<To>();
    }
    try
    {
        return QSharedPointer<To>(new To(ToPrx::uncheckedCast(from->iceObjectProxy()), from->objectAdapter()),
                                  deleteQIceObjectProxy);
    }
    catch(const Ice::Exception&)
    {
        // The communicator or the connection is gone: there is nothing to
        // call any more, as for a null proxy.
        return QSharedPointer<To>();
    }
}

#endif
