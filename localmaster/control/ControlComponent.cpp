#include <localmaster/control/ControlComponent.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

bool ControlComponent::install(Platform&, QSettings&)
{
    return true;
}

} // namespace LocalMaster
