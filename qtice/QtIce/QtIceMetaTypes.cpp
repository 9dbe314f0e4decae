/*
 * Registers by name the argument types that queued signals and calls must copy between threads.
 */
#include <QtIce/QtIceMetaTypes.h>

#include <Ice/ObjectAdapter.h>

namespace QtIce
{

void QtIceMetaTypes::registerAll()
{
    qRegisterMetaType< QSharedPointer<Ice::Exception> >("QSharedPointer<Ice::Exception>");
    qRegisterMetaType<Ice::ObjectAdapterPtr>("Ice::ObjectAdapterPtr");
    qRegisterMetaType<Ice::Identity>("Ice::Identity");
}

} // namespace QtIce
