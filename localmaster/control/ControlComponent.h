// Installs the test control interface when the settings enable it.
#pragma once

class QSettings;

namespace LocalMaster
{

class Platform;

class ControlComponent
{
public:
    /// Serves the control object on an adapter of its own when settings
    /// (group "LocalMaster") enable it; nothing otherwise. False when it is
    /// enabled and cannot run.
    static bool install(Platform& platform, QSettings& settings);
};

} // namespace LocalMaster
