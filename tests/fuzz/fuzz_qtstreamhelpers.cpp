// The Qt stream helpers: strings as UTF-16 code units, byte arrays, lists
// and maps of them, as Ice::InputStream reads them from a message. The
// first byte picks the type, the rest is the message.
#include "FuzzRoundTrip.h"

#include <QtIce/QtStreamHelpers.h>
#include <common/entries.h>
#include <korrin/types.h>

#include <QHash>
#include <QList>
#include <QMap>

namespace
{

typedef void (*Reader)(const Ice::Byte*, const Ice::Byte*);

const Reader Readers[] = {
    &Fuzz::plainRoundTrip<QString>,
    &Fuzz::plainRoundTrip<QByteArray>,
    &Fuzz::plainRoundTrip<QStringList>,
    &Fuzz::plainRoundTrip<QList<QByteArray>>,
    &Fuzz::plainRoundTrip<QList<Ice::Long>>,
    &Fuzz::plainRoundTrip<QList<Ice::Int>>,
    &Fuzz::plainRoundTrip<QList<Ice::Byte>>,
    &Fuzz::plainRoundTrip<QList<bool>>,
    &Fuzz::plainRoundTrip<QList<QStringList>>,
    &Fuzz::plainRoundTrip<QMap<QString, QString>>,
    &Fuzz::plainRoundTrip<QMap<Ice::Long, QStringList>>,
    &Fuzz::plainRoundTrip<QMap<Ice::Int, QList<Ice::Long>>>,
    &Fuzz::plainRoundTrip<QHash<QString, QString>, Fuzz::Same::Value>,
    &Fuzz::plainRoundTrip<QHash<QString, QByteArray>, Fuzz::Same::Value>,
    &Fuzz::plainRoundTrip<QHash<Ice::Int, QMap<QString, QString>>, Fuzz::Same::Value>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const size_t count = sizeof(Readers) / sizeof(Readers[0]);
    Readers[data[0] % count](data + 1, data + size);
    return 0;
}
