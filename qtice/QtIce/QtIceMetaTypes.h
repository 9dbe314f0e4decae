// Meta types that the bridge needs before any of its objects exists:
// the failure signals of the call objects and the deletion request of a
// servant carry them across threads.
#ifndef QTICE_QTICEMETATYPES_H
#define QTICE_QTICEMETATYPES_H

#include <Ice/Exception.h>
#include <Ice/Identity.h>
#include <Ice/ObjectAdapterF.h>

#include <QMetaType>
#include <QSharedPointer>

namespace QtIce
{

class QtIceMetaTypes
{
public:
    // Registers "QSharedPointer<Ice::Exception>", "Ice::ObjectAdapterPtr"
    // and "Ice::Identity". Runs once during static initialisation of the
    // bridge; calling it again is harmless.
    static void registerAll();
};

} // namespace QtIce

#endif
