// A proxy on the wire announces how many endpoints follow it, and Ice
// 3.7's reader reserves room for that many before it reads the first: a
// forged count of two billion asks for 16 GB. Every proxy that our code
// reads is looked at first (the link routes Ice::InputStream::read of a
// proxy through checkEndpointCount(), see qtice/CMakeLists.txt), so the
// count is checked against the bytes left, as every size of our readers.
#ifndef QTICE_PROXYENCODING_H
#define QTICE_PROXYENCODING_H

#include <Ice/InputStream.h>

namespace QtIce
{

class ProxyEncoding
{
public:
    /// The fewest bytes an endpoint takes: its type and an empty
    /// encapsulation (size and encoding).
    static const int MinEndpointSize = 8;

    /// Looks at the proxy that starts at the stream's position, leaving the
    /// position as it was; throws Ice::UnmarshalOutOfBoundsException when
    /// the proxy announces more endpoints than the bytes left can hold, or
    /// is cut short before its endpoints. A null proxy passes.
    static void checkEndpointCount(Ice::InputStream* stream);
};

} // namespace QtIce

#endif
