// A seed folder for the local master with a generated catalog: entities
// entries (domains with two network cards, switches, wires...) spread over
// a few folders, and topologies of two machines and a switch joined by two
// wires, beside the source tree's nodes and ISO images.
#pragma once

#include <QString>
#include <QTemporaryDir>

class GeneratedSeed
{
public:
    /// Writes the folder; valid() tells whether it could.
    GeneratedSeed(const QString& sourceSeed, int entityEntries, int topologies);

    bool valid() const;
    QString path() const;
    /// The UUID of the generated entity entry at index (0 to entityEntries - 1).
    static QString entryUuid(int index);

private:
    QTemporaryDir _dir;
    bool _valid = false;
};
