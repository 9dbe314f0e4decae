// What the Ice-stream fuzz targets share: one communicator for the whole
// run, and the read / write / read-again check of a value. A decoder may
// refuse an input with an Ice exception; what it accepts must come back
// the same when written and read again, or the target aborts: the same
// bytes when written a second time, or, for a value holding a QHash (which
// writes its pairs in an order that depends on how it was filled), an
// equal value.
#pragma once

#include <Ice/Ice.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace Fuzz
{

inline const Ice::CommunicatorPtr& communicator()
{
    static const Ice::CommunicatorPtr c = [] {
        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        data.properties->setProperty("Ice.Warn.Connections", "0");
        return Ice::initialize(data);
    }();
    return c;
}

typedef std::vector<Ice::Byte> Bytes;

/// How a value read back is compared with the first: by the bytes it
/// writes, by operator==, or not at all (a struct holding a QHash, which
/// has no operator==): it must read back, that is all.
enum class Same
{
    Bytes,
    Value,
    ReadsBack
};

/// Reads a value from bytes with read; false when the bytes are refused.
/// The refusals are exceptions, Ice's own or a standard one that Ice throws
/// for some malformed values (std::length_error), as our decoders take them.
template<class T>
bool decode(const Ice::Byte* begin, const Ice::Byte* end, T& value,
            const std::function<void(Ice::InputStream&, T&)>& read)
{
    try {
        Ice::InputStream in(communicator(), std::make_pair(begin, end));
        read(in, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

template<class T>
Bytes encode(const T& value, const std::function<void(Ice::OutputStream&, const T&)>& write)
{
    Ice::OutputStream out(communicator());
    write(out, value);
    return Bytes(out.b.begin(), out.b.end());
}

/// Decodes the input; what is accepted is written and read back, and must
/// be the same as what was read first.
template<class T, Same same = Same::Bytes>
void roundTrip(const Ice::Byte* begin, const Ice::Byte* end, const std::function<void(Ice::InputStream&, T&)>& read,
               const std::function<void(Ice::OutputStream&, const T&)>& write)
{
    T value;
    if (!decode(begin, end, value, read)) {
        return;
    }
    const Bytes first = encode(value, write);
    T back;
    if (!decode(first.data(), first.data() + first.size(), back, read)) {
        std::fprintf(stderr, "a decoded value was written in a form that does not read back\n");
        std::abort();
    }
    bool equal = true;
    if constexpr (same == Same::Value) {
        equal = back == value;
    } else if constexpr (same == Same::Bytes) {
        equal = encode(back, write) == first;
    }
    if (!equal) {
        std::fprintf(stderr, "a decoded value changed when written and read again\n");
        std::abort();
    }
}

/// The round trip of a plain value: stream->read(value), stream->write(value).
template<class T, Same same = Same::Bytes>
void plainRoundTrip(const Ice::Byte* begin, const Ice::Byte* end)
{
    roundTrip<T, same>(
        begin, end, [](Ice::InputStream& in, T& value) { in.read(value); },
        [](Ice::OutputStream& out, const T& value) { out.write(value); });
}

} // namespace Fuzz
