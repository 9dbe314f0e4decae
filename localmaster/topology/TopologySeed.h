// The topologies a fresh platform offers: read from the seed file
// "topologies", their entity and wire entries copied from the catalog's
// entries of the same UUID, added to the topology catalog (in the folder
// that "folder" names by path, when the catalog has it) with their layouts.
#pragma once

#include <QJsonObject>

namespace LocalMaster
{

class Platform;

class TopologySeed
{
public:
    /// Adds every seeded topology that the catalog does not hold yet; the
    /// number added.
    static int install(Platform& platform, const QJsonObject& seed);
};

} // namespace LocalMaster
