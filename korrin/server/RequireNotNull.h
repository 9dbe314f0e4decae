// A Slice class value that an operation cannot do without: a null one is
// refused with the exception Ice raises for a null handle.

#pragma once

#include <Ice/Object.h>
#include <IceUtil/Exception.h>

namespace Korrin
{

inline void requireNotNull(const Ice::ObjectPtr& object)
{
    if (!object) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
}

} // namespace Korrin
