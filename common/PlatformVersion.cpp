#include <common/PlatformVersion.h>

const Korrin::VersionInfo& platformVersionInfo()
{
    static const Korrin::VersionInfo version = [] {
        Korrin::VersionInfo v;
        v.version = QStringLiteral("3.8.1");
        return v;
    }();
    return version;
}

namespace
{

// Built before main, so that no reader ever races its construction.
[[maybe_unused]] const Korrin::VersionInfo& builtAtStartup = platformVersionInfo();

} // namespace
