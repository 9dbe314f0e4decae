// The generated readers of the Korrin and Vsr values, as Ice::InputStream
// runs them over a message (encoding 1.1). The first byte picks what is
// read: any class instance by its type id, any user exception by its type
// id, or one of the structs, sequences and dictionaries of the modules.
#include "FuzzRoundTrip.h"

#include <common/archives.h>
#include <common/capture.h>
#include <common/catalog.h>
#include <common/catalogimporter.h>
#include <common/customresourcemanager.h>
#include <common/domain.h>
#include <common/entity.h>
#include <common/entitycatalog.h>
#include <common/entityfactory.h>
#include <common/entityinfo.h>
#include <common/entries.h>
#include <common/entrymaker.h>
#include <common/entryproperties.h>
#include <common/entrypropertiesmanager.h>
#include <common/exceptions.h>
#include <common/hybridnetcard.h>
#include <common/isomanager.h>
#include <common/job.h>
#include <common/jobmanager.h>
#include <common/layout.h>
#include <common/macaddressmanager.h>
#include <common/machine.h>
#include <common/master.h>
#include <common/memorydump.h>
#include <common/monitoring.h>
#include <common/nodeinfo.h>
#include <common/nodemonitor.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <common/tracer.h>
#include <common/wifiap.h>
#include <common/wire.h>
#include <korrin/accessrights.h>
#include <korrin/authmanager.h>
#include <korrin/filetransfer.h>
#include <korrin/hsetmanager.h>
#include <korrin/master.h>
#include <korrin/node.h>
#include <korrin/nodeinfo.h>
#include <korrin/sessionManager.h>
#include <korrin/types.h>
#include <korrin/usermanager.h>

namespace
{

// A class instance of any type the modules declare, in an encapsulation as
// a class-valued signal argument or an archive value arrives; what is read
// is written again.
void anyInstance(const Ice::Byte* begin, const Ice::Byte* end)
{
    // Declared outside the lambda because reading may only note where the instance belongs and
    // fill it in later, so the variable has to outlive every call on the stream. It may still be
    // null after a good read: the message 07 00 00 00 01 01 00 is an encapsulation of 7 bytes in
    // encoding 1.1 that holds just a null reference, and that is written again like any other
    // value.
    Ice::ObjectPtr value;
    // The type argument is spelled out since T cannot be deduced from a lambda passed as a
    // std::function. Any standard exception inside the lambda makes the result false.
    const bool read = Fuzz::decode<Ice::ObjectPtr>(begin, end, value, [](Ice::InputStream& in, Ice::ObjectPtr& v) {
        // Takes the size and the encoding version from the input itself, so the bytes decide which
        // encoding the calls below follow.
        in.startEncapsulation();
        in.read(v);
        // In encoding 1.0 the instances come after the references to them, so this must follow the
        // read and precede the end of the encapsulation; without it such references would stay
        // unfilled.
        in.readPendingValues();
        in.endEncapsulation();
    });
    if (read) {
        // Writing happens outside decode, so an exception thrown here is not taken for a refusal:
        // it leaves the target and ends the run.
        Ice::OutputStream out(Fuzz::communicator());
        out.startEncapsulation(Ice::Encoding_1_1, Ice::CompactFormat);
        out.write(value);
        out.writePendingValues();
        // Fills in the size that startEncapsulation left open, so it has to come after everything
        // that belongs inside.
        out.endEncapsulation();
    }
}

// A user exception of any type the modules declare, as a reply carries it.
void anyException(const Ice::Byte* begin, const Ice::Byte* end)
{
    // decode cannot be used here: it would catch the user exception as a std::exception and report
    // a refusal. For the same reason the handler for Ice::UserException stands before the general
    // one, which takes the malformed messages.
    try {
        Ice::InputStream in(Fuzz::communicator(), std::make_pair(begin, end));
        in.startEncapsulation();
        // Leaves by an exception in every case, either the decoded one or an error, which is why
        // no endEncapsulation follows.
        in.throwException();
    } catch (const Ice::UserException& e) {
        // The handler below covers only the try block, so an error while writing the exception
        // again escapes the target instead of being swallowed.
        Ice::OutputStream out(Fuzz::communicator());
        out.startEncapsulation(Ice::Encoding_1_1, Ice::CompactFormat);
        // Since e is caught by reference it keeps its derived type, and the members of that type
        // are written too, not just the base.
        out.writeException(e);
        out.endEncapsulation();
    } catch (const std::exception&) {
    }
}

// A value that holds class instances: read in an encapsulation, written
// again. Instances come back as new objects, so only the reading and the
// writing are checked, not equality.
template<class T>
void withInstances(const Ice::Byte* begin, const Ice::Byte* end)
{
    // T needs a default constructor and stream support in both directions. plainRoundTrip has
    // neither the encapsulation nor the calls for pending values, and it compares bytes by
    // default, so types holding class instances go through this template.
    T value;
    const bool read = Fuzz::decode<T>(begin, end, value, [](Ice::InputStream& in, T& v) {
        in.startEncapsulation();
        in.read(v);
        // Completes the instances inside v, so v must not be moved or resized between the read and
        // this call.
        in.readPendingValues();
        in.endEncapsulation();
    });
    // After a refusal value may be half filled, so it is not written.
    if (read) {
        Ice::OutputStream out(Fuzz::communicator());
        out.startEncapsulation(Ice::Encoding_1_1, Ice::CompactFormat);
        out.write(value);
        out.writePendingValues();
        out.endEncapsulation();
    }
}

// One plain signature lets functions for unrelated types share a table; the second pointer is one
// past the last byte.
typedef void (*Reader)(const Ice::Byte*, const Ice::Byte*);

// The position of an entry is its selector: byte 0 gives anyInstance, 1 anyException, 2 the
// AccessRightList. Inserting, removing or moving an entry therefore changes what stored inputs
// reach, and even appending one shifts the bytes that wrap round. A single byte can select at most
// 256 entries. A type that writes a QHash needs Same::Value or Same::ReadsBack, as comparing bytes
// could abort on a sound value.
const Reader Readers[] = {
    &anyInstance,
    &anyException,
    // Korrin
    &withInstances<Korrin::AccessRightList>,
    &Fuzz::plainRoundTrip<Korrin::AccessControlList>,
    &Fuzz::plainRoundTrip<Korrin::ACLList>,
    &Fuzz::plainRoundTrip<Korrin::HierarchicalSet>,
    &Fuzz::plainRoundTrip<Korrin::HierarchicalSetList>,
    &Fuzz::plainRoundTrip<Korrin::NodeInfoMap>,
    &Fuzz::plainRoundTrip<Korrin::SessionInfo>,
    &Fuzz::plainRoundTrip<Korrin::SessionList>,
    &Fuzz::plainRoundTrip<Korrin::LongList>,
    &Fuzz::plainRoundTrip<Korrin::IntList>,
    &Fuzz::plainRoundTrip<Korrin::StringList>,
    &Fuzz::plainRoundTrip<Korrin::ByteArray>,
    &Fuzz::plainRoundTrip<Korrin::StringStringMap>,
    &Fuzz::plainRoundTrip<Korrin::VersionInfo>,
    &Fuzz::plainRoundTrip<Korrin::ServiceInfo>,
    &Fuzz::plainRoundTrip<Korrin::DiskInfo>,
    &Fuzz::plainRoundTrip<Korrin::DiskInfoList>,
    &Fuzz::plainRoundTrip<Korrin::SystemInfo>,
    // Vsr
    &Fuzz::plainRoundTrip<Vsr::ArchiveFolderRecord>,
    &Fuzz::plainRoundTrip<Vsr::ArchiveEntryRecord>,
    &Fuzz::plainRoundTrip<Vsr::ArchiveTopologyRecord>,
    &Fuzz::plainRoundTrip<Vsr::ArchiveFolderRecordList>,
    &Fuzz::plainRoundTrip<Vsr::ArchiveEntryRecordList>,
    &Fuzz::plainRoundTrip<Vsr::ArchiveTopologyRecordList>,
    &Fuzz::plainRoundTrip<Vsr::LockTypeLongHash, Fuzz::Same::Value>,
    &Fuzz::plainRoundTrip<Vsr::ImportOptions>,
    &Fuzz::plainRoundTrip<Vsr::ImportOptionsList>,
    &withInstances<Vsr::ImportableArchiveList>,
    &withInstances<Vsr::ImportableEntryList>,
    &Fuzz::plainRoundTrip<Vsr::StatusList>,
    &Fuzz::plainRoundTrip<Vsr::Plug>,
    &Fuzz::plainRoundTrip<Vsr::PlugMap>,
    &Fuzz::plainRoundTrip<Vsr::RemoteDisplayInfo>,
    &Fuzz::plainRoundTrip<Vsr::CaptureJobOptions>,
    &Fuzz::plainRoundTrip<Vsr::LongIntMap>,
    &Fuzz::plainRoundTrip<Vsr::EntityInfoData>,
    &Fuzz::plainRoundTrip<Vsr::MachineNetcard>,
    &Fuzz::plainRoundTrip<Vsr::MachineNetcardMap>,
    &Fuzz::plainRoundTrip<Vsr::MachineOptionRecord>,
    &Fuzz::plainRoundTrip<Vsr::Disk>,
    &Fuzz::plainRoundTrip<Vsr::DiskList>,
    &Fuzz::plainRoundTrip<Vsr::ClockSetting>,
    &Fuzz::plainRoundTrip<Vsr::DomainPair>,
    &Fuzz::plainRoundTrip<Vsr::DomainPairList>,
    &Fuzz::plainRoundTrip<Vsr::Snapshot>,
    &Fuzz::plainRoundTrip<Vsr::SnapshotList>,
    &Fuzz::plainRoundTrip<Vsr::PortModeMap>,
    &Fuzz::plainRoundTrip<Vsr::Vlan>,
    &Fuzz::plainRoundTrip<Vsr::VlanMap>,
    &Fuzz::plainRoundTrip<Vsr::PcapInfo>,
    &Fuzz::plainRoundTrip<Vsr::PcapInfoList>,
    &Fuzz::plainRoundTrip<Vsr::MemoryDumpInfo>,
    &Fuzz::plainRoundTrip<Vsr::MemoryDumpInfoList>,
    &Fuzz::plainRoundTrip<Vsr::TopologyLink>,
    &Fuzz::plainRoundTrip<Vsr::TopologyLinkList>,
    &withInstances<Vsr::IntEntityEntryMap>,
    &withInstances<Vsr::IntWireEntryMap>,
    &Fuzz::plainRoundTrip<Vsr::IntPcapInfoListMap>,
    &Fuzz::plainRoundTrip<Vsr::IntMemoryDumpInfoListMap>,
    &Fuzz::plainRoundTrip<Vsr::MacAddressHash, Fuzz::Same::Value>,
    &Fuzz::plainRoundTrip<Vsr::NodeInfoMap>,
    &Fuzz::plainRoundTrip<Vsr::NetworkStatistics>,
    &Fuzz::plainRoundTrip<Vsr::DiskStatistics>,
    &Fuzz::plainRoundTrip<Vsr::NetworkStatisticsMap>,
    &Fuzz::plainRoundTrip<Vsr::DiskStatisticsMap>,
    &Fuzz::plainRoundTrip<VsrNode::PlugDeviceHash, Fuzz::Same::Value>,
    &Fuzz::plainRoundTrip<VsrNode::ResourceInfo, Fuzz::Same::ReadsBack>,
    &Fuzz::plainRoundTrip<Vsr::PlatformInfo>,
    &Fuzz::plainRoundTrip<Vsr::PlatformInfoMap>,
    &withInstances<Vsr::EntityEntryList>,
    &withInstances<Vsr::EntityMonitorDataMap>,
    &Fuzz::plainRoundTrip<Vsr::EntityTopologyLinkStruct>,
    &Fuzz::plainRoundTrip<Vsr::TopologyLayoutOptions>,
    &withInstances<Vsr::LongEntityLayoutMap>,
    &withInstances<Vsr::LongWireLayoutMap>,
    &withInstances<Vsr::TopologyLayout>,
    &Fuzz::plainRoundTrip<Vsr::DefineInfo>,
    &Fuzz::plainRoundTrip<Vsr::BalancingBehaviorInfo>,
    &Fuzz::plainRoundTrip<Vsr::LongEntityMap>,
    &Fuzz::plainRoundTrip<Vsr::LongLinkListMap>,
    &Fuzz::plainRoundTrip<Vsr::LongDefineInfoMap>,
    &Fuzz::plainRoundTrip<Vsr::BalancingBehaviorMap>,
    &Fuzz::plainRoundTrip<Vsr::EntityInfoMap>,
    &Fuzz::plainRoundTrip<Vsr::Trace>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is no selector, and data[0] would be read out of bounds.
    if (size == 0) {
        return 0;
    }
    const size_t count = sizeof(Readers) / sizeof(Readers[0]);
    // The modulo makes every byte value a valid index: with 86 entries, 86 wraps to 0 and 255
    // gives 83. An input of one byte passes an empty message, with both pointers equal.
    Readers[data[0] % count](data + 1, data + size);
    return 0;
}
