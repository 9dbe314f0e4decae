/*
 * Registers the meta type once per process, through a static local in the constructor.
 */
#include "CapronaSessionParameters.h"

#include <korrin/SessionHelper.h>

namespace Cpn
{

CapronaSessionParameters::CapronaSessionParameters()
{
    static const int typeId = qRegisterMetaType<CapronaSessionParameters>("Cpn::CapronaSessionParameters");
    Q_UNUSED(typeId)
}

} // namespace Cpn
