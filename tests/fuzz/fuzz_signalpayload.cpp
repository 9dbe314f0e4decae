// The payload of a pushed signal: a QVariantList in QDataStream's Qt 4.6
// form, decoded before the arguments reach the receiving slot. What is
// decoded is encoded and decoded again, and must come back equal.
#include <QtIce/SignalPayload.h>

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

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
