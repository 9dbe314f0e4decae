// Fixture: the QDataStream form of the struct that a push signal carries,
// which the module provides for its own types.
#ifndef GADGET_GADGETSTREAM_H
#define GADGET_GADGETSTREAM_H

class QDataStream;

namespace Gadget
{
struct Point;
QDataStream& operator<<(QDataStream& out, const Point& point);
QDataStream& operator>>(QDataStream& in, Point& point);
} // namespace Gadget

#endif
