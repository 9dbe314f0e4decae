// One pointer event as a console receives it, in console pixels.
#ifndef REMOTEACCESS_MOUSEINFO_H
#define REMOTEACCESS_MOUSEINFO_H

#include <QMetaType>

namespace RemoteAccess
{

// Describes a pointer event by plain integers, which start as a move at 0,0 with no button. Wheel
// steps are types of their own rather than buttons, and two events are equal when position, button
// and type all match.
struct MouseInfo
{
    enum Button
    {
        NoButton = 0,
        LeftButton = 1,
        MiddleButton = 2,
        RightButton = 3
    };
    enum Type
    {
        Move = 0,
        Press = 1,
        DoubleClick = 2,
        Release = 3,
        WheelUp = 4,
        WheelDown = 5
    };

    qint32 x = 0;
    qint32 y = 0;
    qint32 button = NoButton;
    qint32 type = Move;

    bool operator==(const MouseInfo& other) const
    {
        return x == other.x && y == other.y && button == other.button && type == other.type;
    }
    bool operator!=(const MouseInfo& other) const { return !(*this == other); }
};

} // namespace RemoteAccess

Q_DECLARE_METATYPE(RemoteAccess::MouseInfo)

#endif // REMOTEACCESS_MOUSEINFO_H
