/*
 * Generates a throwaway seed folder of a chosen size, so that a benchmark can start the local
 * master on a catalog it controls. The constructor does all the work: it builds entries and
 * topologies as JSON in memory, writes them to two files and copies two more from the source seed.
 * Generated content follows from the index, so a topology refers to an entry by recomputing its
 * UUID, without a lookup. Callers check valid() before using path().
 */
#include "GeneratedSeed.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// Serves both the folder list and the modulus that places entries, so no entry names a folder
// missing from the list.
const int FolderCount = 20;

bool writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) > 0;
}

QString topologyUuid(int index)
{
    return QStringLiteral("7a2b3c40-0000-4000-9000-%1").arg(index, 12, 10, QLatin1Char('0'));
}

// Entry kinds in a fixed rotation: half domains, then switches, wires and
// the rest.
QJsonObject entityEntry(int index)
{
    static const char* const Kinds[] = { "Domain", "Domain", "Domain", "Domain", "Domain",
                                         "Switch", "Switch", "Wire",   "WifiAP", "HybridNetcard" };
    // Index 17 falls in slot 7 and becomes wire-17 in Folder 17. topology() relies on these slots,
    // so a change of order must be matched there.
    const QString kind = QLatin1String(Kinds[index % 10]);
    QJsonObject entry{ { "kind", kind },
                       { "name", QStringLiteral("%1-%2").arg(kind.toLower()).arg(index) },
                       { "uuid", GeneratedSeed::entryUuid(index) },
                       { "folder", QStringLiteral("Folder %1").arg(index % FolderCount) },
                       { "description", QStringLiteral("Generated entry %1").arg(index) } };
    if (kind == QLatin1String("Domain")) {
        entry.insert(QStringLiteral("memory"), 512);
        entry.insert(QStringLiteral("vcpus"), 1);
        entry.insert(QStringLiteral("netcards"), 2);
    } else if (kind == QLatin1String("Switch")) {
        entry.insert(QStringLiteral("ports"), 8);
    } else if (kind == QLatin1String("WifiAP")) {
        entry.insert(QStringLiteral("ssid"), QStringLiteral("ap-%1").arg(index));
    }
    return entry;
}

// Two domains and a switch (the first ones of the rotation's block), two
// wires from the domains to the switch.
QJsonObject topology(int index, int entityEntries)
{
    // Start of a full block of ten, wrapping round: 25 entries leave 20 usable, so topologies 0, 1
    // and 2 get blocks 0, 10 and 0. An incomplete last block is left out, since it may lack slot
    // 7.
    const int block = (index * 10) % qMax(10, entityEntries - entityEntries % 10);
    const auto entity = [](int entry) { return QJsonObject{ { "entry", GeneratedSeed::entryUuid(entry) } }; };
    const QString wire = GeneratedSeed::entryUuid(block + 7);
    // The number before the colon is a position in "entities", as are the layout keys.
    return QJsonObject{
        { "name", QStringLiteral("Topology %1").arg(index) },
        { "uuid", topologyUuid(index) },
        { "description", QStringLiteral("Generated topology %1").arg(index) },
        { "persistent", true },
        { "entities", QJsonArray{ entity(block), entity(block + 1), entity(block + 5) } },
        { "wires", QJsonArray{ QJsonObject{ { "entry", wire }, { "from", "0:0" }, { "to", "2:0" } },
                               QJsonObject{ { "entry", wire }, { "from", "1:0" }, { "to", "2:1" } } } },
        { "layout",
          QJsonObject{ { "width", 1000 },
                       { "height", 700 },
                       { "entities",
                         QJsonObject{ { "0", QJsonObject{ { "x", 200 }, { "y", 150 } } },
                                      { "1", QJsonObject{ { "x", 200 }, { "y", 450 } } },
                                      { "2", QJsonObject{ { "x", 600 }, { "y", 300 } } } } } } }
    };
}

} // namespace

GeneratedSeed::GeneratedSeed(const QString& sourceSeed, int entityEntries, int topologies)
{
    if (!_dir.isValid()) {
        return;
    }
    const QDir dir(_dir.path());
    QJsonArray folders;
    for (int i = 0; i < FolderCount; ++i) {
        folders.append(QStringLiteral("Folder %1").arg(i));
    }
    QJsonArray entries;
    for (int i = 0; i < entityEntries; ++i) {
        entries.append(entityEntry(i));
    }
    QJsonArray topologyList;
    // Below ten entries there is no full block to refer to, so the list stays empty, but its file
    // is still written.
    for (int i = 0; entityEntries >= 10 && i < topologies; ++i) {
        topologyList.append(topology(i, entityEntries));
    }
    // The chain stops at the first failure and leaves _valid false; a missing source file counts
    // as one.
    _valid = writeJson(dir.filePath(QStringLiteral("catalog.json")),
                       QJsonObject{ { "folders", QJsonObject{ { "entity", folders }, { "topology", QJsonArray() } } },
                                    { "entries", entries } })
             && writeJson(dir.filePath(QStringLiteral("topologies.json")),
                          QJsonObject{ { "topologies", topologyList } })
             && QFile::copy(QDir(sourceSeed).filePath(QStringLiteral("nodes.json")),
                            dir.filePath(QStringLiteral("nodes.json")))
             && QFile::copy(QDir(sourceSeed).filePath(QStringLiteral("isos.json")),
                            dir.filePath(QStringLiteral("isos.json")));
}

bool GeneratedSeed::valid() const
{
    return _valid;
}

QString GeneratedSeed::path() const
{
    // QTemporaryDir removes the folder with this object, so the seed must outlive any master using
    // the path.
    return _dir.path();
}

QString GeneratedSeed::entryUuid(int index)
{
    return QStringLiteral("6f1c2a10-0000-4000-9000-%1").arg(index, 12, 10, QLatin1Char('0'));
}
