// The arguments of a forwarded signal on the wire: one QVariantList
// written by QDataStream at stream version 12, big-endian.
#ifndef QTICE_SIGNALPAYLOAD_H
#define QTICE_SIGNALPAYLOAD_H

#include <QByteArray>
#include <QVariantList>

namespace QtIce
{

class SignalPayload
{
public:
    // QDataStream::Qt_4_6: the variant type numbering of Qt 4.
    static const int StreamVersion = 12;

    // Writes the list; false when the stream reports an error.
    static bool encode(const QVariantList& arguments, QByteArray* payload);

    // Reads the list back. The announced count is checked against the
    // bytes present (each variant needs at least five) before anything is
    // reserved; false for a truncated, oversized or undecodable payload,
    // e.g. one naming a user type that is not registered here. Only the
    // types a forwarded signal's parameter can have are read: bool, int,
    // the 64-bit integers (long and long long), double, QString,
    // QByteArray and the registered user types. Any other (a list, a map,
    // an image...) is refused before Qt's reader sees it: those readers
    // reserve what a count announces, trusted as it comes.
    static bool decode(const QByteArray& payload, QVariantList* arguments);
};

} // namespace QtIce

#endif
