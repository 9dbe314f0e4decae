#include <QtIce/ProxyEncoding.h>

#include <Ice/LocalException.h>
#include <Ice/Proxy.h>

#include <string>

namespace QtIce
{

void ProxyEncoding::checkEndpointCount(Ice::InputStream* stream)
{
    struct Rewind
    {
        Ice::InputStream* stream;
        Ice::Byte* at;
        ~Rewind() { stream->i = at; }
    } rewind{ stream, stream->i };

    // The identity: a null proxy is an empty name and category, and nothing
    // more.
    std::string name;
    std::string category;
    stream->read(name, false);
    stream->read(category, false);
    if(name.empty() && category.empty())
    {
        return;
    }
    std::string text;
    const Ice::Int facets = stream->readAndCheckSeqSize(1);
    for(Ice::Int f = 0; f < facets; ++f)
    {
        stream->read(text, false);
    }
    stream->skip(2); // mode, secure
    if(!(stream->getEncoding() == Ice::Encoding_1_0))
    {
        stream->skip(4); // protocol and encoding versions
    }
    const Ice::Int endpoints = stream->readSize();
    const Ice::Long left = static_cast<Ice::Long>(stream->b.end() - stream->i);
    if(static_cast<Ice::Long>(endpoints) * MinEndpointSize > left)
    {
        throw Ice::UnmarshalOutOfBoundsException(__FILE__, __LINE__);
    }
}

} // namespace QtIce

// The linker sends our calls of Ice::InputStream::read(Ice::ObjectPrx&) here
// (--wrap), and __real_ is Ice's own. Every generated reader of a proxy, of
// a parameter, a member or a dictionary value, ends in that call.
extern "C" void __real__ZN3Ice11InputStream4readERN11IceInternal11ProxyHandleIN8IceProxy3Ice6ObjectEEE(
    Ice::InputStream* stream, Ice::ObjectPrx* proxy);

extern "C" void __wrap__ZN3Ice11InputStream4readERN11IceInternal11ProxyHandleIN8IceProxy3Ice6ObjectEEE(
    Ice::InputStream* stream, Ice::ObjectPrx* proxy)
{
    QtIce::ProxyEncoding::checkEndpointCount(stream);
    __real__ZN3Ice11InputStream4readERN11IceInternal11ProxyHandleIN8IceProxy3Ice6ObjectEEE(stream, proxy);
}
