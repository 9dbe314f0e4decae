// The platform structs that push signals carry, in their QDataStream form,
// and their registration as Qt meta types under the names the signals
// spell. The registration runs once at program start, before any Qt proxy
// or servant exists; calling it again is harmless.
//
// This is a wire format shared with the server. Each struct is its fields
// in declaration order, except: VsrNode::ResourceInfo is the two allocated
// figures, the two maxima, the entity count, then the hybrid cards;
// Vsr::Snapshot is creationDate, description, name, parent, without its two
// maps; Vsr::MemoryDumpInfo leaves out `completed`. Members that do not
// travel arrive at their defaults. Ice::Long is a qint64, Ice::Int a qint32.
// A map is a quint32 count and its pairs; reading keeps the value read last
// for a repeated key. A read that runs short leaves the
// stream's status set, and the caller drops the whole value.
#ifndef COMMON_STREAMABLEMETATYPES_H
#define COMMON_STREAMABLEMETATYPES_H

#include <Ice/Config.h>

#include <QtCore/qcontainerfwd.h>

class QDataStream;

namespace Vsr
{

struct Trace;
struct Plug;
struct EntityInfoData;
struct Snapshot;
struct PcapInfo;
struct MemoryDumpInfo;

// Registers "Vsr::Trace", "Vsr::Plug", "::Vsr::PlugMap",
// "VsrNode::ResourceInfo", "::Vsr::EntityInfoData", "::Vsr::Snapshot",
// "::Vsr::MemoryDumpInfo" and "::Vsr::PcapInfo" with their stream operators.
void registerStreamableMetaTypes();

QDataStream& operator<<(QDataStream& out, const Trace& value);
QDataStream& operator>>(QDataStream& in, Trace& value);
QDataStream& operator<<(QDataStream& out, const Plug& value);
QDataStream& operator>>(QDataStream& in, Plug& value);
QDataStream& operator<<(QDataStream& out, const QMap<Ice::Long, Plug>& value);
QDataStream& operator>>(QDataStream& in, QMap<Ice::Long, Plug>& value);
QDataStream& operator<<(QDataStream& out, const EntityInfoData& value);
QDataStream& operator>>(QDataStream& in, EntityInfoData& value);
QDataStream& operator<<(QDataStream& out, const Snapshot& value);
QDataStream& operator>>(QDataStream& in, Snapshot& value);
QDataStream& operator<<(QDataStream& out, const PcapInfo& value);
QDataStream& operator>>(QDataStream& in, PcapInfo& value);
QDataStream& operator<<(QDataStream& out, const MemoryDumpInfo& value);
QDataStream& operator>>(QDataStream& in, MemoryDumpInfo& value);

} // namespace Vsr

namespace VsrNode
{

struct ResourceInfo;

QDataStream& operator<<(QDataStream& out, const ResourceInfo& value);
QDataStream& operator>>(QDataStream& in, ResourceInfo& value);

} // namespace VsrNode

#endif
