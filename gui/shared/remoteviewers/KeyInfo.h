// One key of the user's keyboard as a console receives it: the make code of
// PC scan-code set 1, with 0x100 added for the keys sent behind the E0
// prefix (Right Ctrl 0x11D, Right Alt 0x138, Delete 0x153). Pause, the one
// key sent behind E1 (E1 1D 45 E1 9D C5, on its press only), has the code
// Pause.
#ifndef REMOTEACCESS_KEYINFO_H
#define REMOTEACCESS_KEYINFO_H

#include <QMetaType>

namespace RemoteAccess
{

struct KeyInfo
{
    static const quint32 Pause = 0x245;

    quint32 scanCode = 0;
    // True for a press (auto-repeat included), false for a release.
    bool pressed = false;

    bool operator==(const KeyInfo& other) const { return scanCode == other.scanCode && pressed == other.pressed; }
    bool operator!=(const KeyInfo& other) const { return !(*this == other); }
};

} // namespace RemoteAccess

Q_DECLARE_METATYPE(RemoteAccess::KeyInfo)

#endif // REMOTEACCESS_KEYINFO_H
