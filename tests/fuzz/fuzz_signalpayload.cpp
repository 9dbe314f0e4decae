// The payload of a pushed signal: a QVariantList in QDataStream's Qt 4.6
// form, decoded before the arguments reach the receiving slot, with the
// user types a client registers (the platform's structs, the framework's
// connection entries). What is decoded must encode and decode again.
#include <QtIce/SignalPayload.h>
#include <common/StreamableMetaTypes.h>
#include <korrin/ConnectionInfo.h>

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Vsr::registerStreamableMetaTypes();
    Korrin::registerConnectionInfoTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QVariantList arguments;
    if (!QtIce::SignalPayload::decode(payload, &arguments)) {
        return 0;
    }
    QByteArray again;
    QVariantList back;
    if (!QtIce::SignalPayload::encode(arguments, &again) || !QtIce::SignalPayload::decode(again, &back)) {
        std::fprintf(stderr, "a decoded payload does not encode and decode again\n");
        std::abort();
    }
    return 0;
}
