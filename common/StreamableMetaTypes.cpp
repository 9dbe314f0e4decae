/*
 * Writes the platform's structs to QDataStream, reads them back and registers these operators with
 * Qt while static objects are initialised. Writers cast integers to fixed widths, and readers
 * fetch the fields in the same order through small typed helpers. Each struct reader fills a local
 * value and hands it over only if the stream is still Ok, otherwise a default one. The stream's
 * status links nested reads: a failure inside a plug or a string map also fails whatever contains
 * it. The bytes carry no field names, so a writer and its reader must change together.
 */
#include <common/StreamableMetaTypes.h>

#include <common/entity.h>
#include <common/entityinfo.h>
#include <common/entries.h>
#include <common/nodeinfo.h>
#include <common/tracer.h>

#include <QDataStream>
#include <QHash>
#include <QMap>
#include <QMetaType>

namespace
{

// Reads through a qint64 because Ice::Long may be a different C++ type of the same width, such as
// long beside long long, to which the stream's operator cannot bind.
Ice::Long readLong(QDataStream& in)
{
    qint64 v = 0;
    in >> v;
    return v;
}

Ice::Int readInt(QDataStream& in)
{
    qint32 v = 0;
    in >> v;
    return v;
}

QString readString(QDataStream& in)
{
    QString v;
    in >> v;
    return v;
}

bool readBool(QDataStream& in)
{
    bool v = false;
    in >> v;
    return v;
}

// Writes the count first, since the reader has no other mark for the end of the map.
template<class M>
void writeStringMap(QDataStream& out, const M& map)
{
    out << quint32(map.size());
    for(typename M::const_iterator p = map.constBegin(); p != map.constEnd(); ++p)
    {
        out << p.key() << p.value();
    }
}

// Unlike Qt's reader, a repeated key replaces the earlier value. Nothing is
// reserved from the announced count: the loop ends with the stream's data.
template<class M>
void readStringMap(QDataStream& in, M& map)
{
    map.clear();
    quint32 count = 0;
    in >> count;
    // If the count says 3 but the data ends after two pairs, the third read fails, nothing is
    // inserted for it, and the two good pairs are cleared below. An error from an earlier field
    // keeps the loop from starting.
    for(quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
    {
        QString key;
        QString value;
        in >> key >> value;
        if(in.status() == QDataStream::Ok)
        {
            map.insert(key, value);
        }
    }
    if(in.status() != QDataStream::Ok)
    {
        map.clear();
    }
}

struct StartupRegistration
{
    StartupRegistration() { Vsr::registerStreamableMetaTypes(); }
};
// Constructing this object is what runs the registration; nothing else refers to it.
const StartupRegistration startupRegistration;

} // namespace

namespace Vsr
{

void registerStreamableMetaTypes()
{
    // Qt finds a meta type by the text of its name, so the leading "::" matters: "Vsr::Plug" and
    // "::Vsr::Plug" are two names.
    qRegisterMetaTypeStreamOperators<Trace>("Vsr::Trace");
    qRegisterMetaTypeStreamOperators<Plug>("Vsr::Plug");
    qRegisterMetaTypeStreamOperators<PlugMap>("::Vsr::PlugMap");
    qRegisterMetaTypeStreamOperators<VsrNode::ResourceInfo>("VsrNode::ResourceInfo");
    qRegisterMetaTypeStreamOperators<EntityInfoData>("::Vsr::EntityInfoData");
    qRegisterMetaTypeStreamOperators<Snapshot>("::Vsr::Snapshot");
    qRegisterMetaTypeStreamOperators<MemoryDumpInfo>("::Vsr::MemoryDumpInfo");
    qRegisterMetaTypeStreamOperators<PcapInfo>("::Vsr::PcapInfo");
}

QDataStream& operator<<(QDataStream& out, const Trace& value)
{
    return out << value.text1 << value.message << value.source << value.text4 << qint64(value.value5)
               << qint64(value.timestamp);
}

QDataStream& operator>>(QDataStream& in, Trace& value)
{
    // The fields are read without checks in between. The stream keeps its first error until it is
    // reset, so one test at the end covers them all, and the caller's value never holds a
    // half-read mix.
    Trace v;
    v.text1 = readString(in);
    v.message = readString(in);
    v.source = readString(in);
    v.text4 = readString(in);
    v.value5 = readLong(in);
    v.timestamp = readLong(in);
    value = in.status() == QDataStream::Ok ? v : Trace();
    return in;
}

QDataStream& operator<<(QDataStream& out, const Plug& value)
{
    // A plug named "eth0" takes 21 bytes: 8 for the number, 4 for the string's length, 8 for its
    // UTF-16 text and 1 for the flag.
    return out << qint64(value.number) << value.name << value.used;
}

QDataStream& operator>>(QDataStream& in, Plug& value)
{
    Plug v;
    v.number = readLong(in);
    v.name = readString(in);
    v.used = readBool(in);
    value = in.status() == QDataStream::Ok ? v : Plug();
    return in;
}

// Argument-dependent lookup finds this through Plug's namespace, and as a non-template it is
// preferred over Qt's generic QMap operator. The count and keys thus keep the fixed widths quint32
// and qint64.
QDataStream& operator<<(QDataStream& out, const QMap<Ice::Long, Plug>& value)
{
    out << quint32(value.size());
    for(QMap<Ice::Long, Plug>::const_iterator p = value.constBegin(); p != value.constEnd(); ++p)
    {
        out << qint64(p.key()) << p.value();
    }
    return out;
}

QDataStream& operator>>(QDataStream& in, QMap<Ice::Long, Plug>& value)
{
    value.clear();
    quint32 count = 0;
    in >> count;
    for(quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
    {
        const Ice::Long key = readLong(in);
        Plug plug;
        in >> plug;
        // A key whose plug was cut short is not inserted; the reset plug would otherwise look like
        // a real entry.
        if(in.status() == QDataStream::Ok)
        {
            value.insert(key, plug);
        }
    }
    if(in.status() != QDataStream::Ok)
    {
        value.clear();
    }
    return in;
}

QDataStream& operator<<(QDataStream& out, const EntityInfoData& value)
{
    return out << value.name << value.toolTip << value.entryType << value.subType;
}

QDataStream& operator>>(QDataStream& in, EntityInfoData& value)
{
    EntityInfoData v;
    v.name = readString(in);
    v.toolTip = readString(in);
    v.entryType = readString(in);
    v.subType = readString(in);
    value = in.status() == QDataStream::Ok ? v : EntityInfoData();
    return in;
}

QDataStream& operator<<(QDataStream& out, const Snapshot& value)
{
    // Not in declaration order, and the two maps do not travel.
    return out << value.creationDate << value.description << value.name << value.parent;
}

QDataStream& operator>>(QDataStream& in, Snapshot& value)
{
    // Assigning the whole struct also resets the two maps, so a reused value keeps none of its old
    // contents there.
    Snapshot v;
    v.creationDate = readString(in);
    v.description = readString(in);
    v.name = readString(in);
    v.parent = readString(in);
    value = in.status() == QDataStream::Ok ? v : Snapshot();
    return in;
}

QDataStream& operator<<(QDataStream& out, const PcapInfo& value)
{
    // The numbers take 40 bytes, four of 4 and three of 8, between the two strings. The casts fix
    // these widths, and readInt and readLong must match them one by one.
    return out << value.fileName << qint32(value.interfaceId) << qint32(value.timeLimit) << qint32(value.packetLimit)
               << qint32(value.packetCount) << qint64(value.size) << qint64(value.creationDate)
               << qint64(value.endDate) << value.filter;
}

QDataStream& operator>>(QDataStream& in, PcapInfo& value)
{
    PcapInfo v;
    v.fileName = readString(in);
    v.interfaceId = readInt(in);
    v.timeLimit = readInt(in);
    v.packetLimit = readInt(in);
    v.packetCount = readInt(in);
    v.size = readLong(in);
    v.creationDate = readLong(in);
    v.endDate = readLong(in);
    v.filter = readString(in);
    value = in.status() == QDataStream::Ok ? v : PcapInfo();
    return in;
}

QDataStream& operator<<(QDataStream& out, const MemoryDumpInfo& value)
{
    // The completion flag does not travel.
    return out << value.fileName << value.dumpName << qint64(value.date) << qint64(value.size);
}

QDataStream& operator>>(QDataStream& in, MemoryDumpInfo& value)
{
    // The completion flag of a reused value likewise falls back to its default.
    MemoryDumpInfo v;
    v.fileName = readString(in);
    v.dumpName = readString(in);
    v.date = readLong(in);
    v.size = readLong(in);
    value = in.status() == QDataStream::Ok ? v : MemoryDumpInfo();
    return in;
}

} // namespace Vsr

namespace VsrNode
{

QDataStream& operator<<(QDataStream& out, const ResourceInfo& value)
{
    // Allocated figures first, then the maxima, the entity count and the cards.
    out << qint64(value.allocatedVirtualProcessors) << qint64(value.allocatedVirtualMemory)
        << qint64(value.maxVirtualProcessors) << qint64(value.maxVirtualMemory) << qint32(value.definedEntities);
    // The map goes last, after the five fixed-width figures, which take 36 bytes.
    writeStringMap(out, value.hybridCards);
    return out;
}

QDataStream& operator>>(QDataStream& in, ResourceInfo& value)
{
    ResourceInfo v;
    v.allocatedVirtualProcessors = readLong(in);
    v.allocatedVirtualMemory = readLong(in);
    v.maxVirtualProcessors = readLong(in);
    v.maxVirtualMemory = readLong(in);
    v.definedEntities = readInt(in);
    // A broken map leaves the status set, so the figures already read are dropped with it.
    readStringMap(in, v.hybridCards);
    value = in.status() == QDataStream::Ok ? v : ResourceInfo();
    return in;
}

} // namespace VsrNode
