// The stored layout of a saved topology: one JSON file per topology entry
// in the platform's "layouts" folder. Entities and wires are keyed there by
// their keys in the topology entry, since their live ids change with each
// load.
#pragma once

#include <common/topology.h>

#include <QJsonObject>
#include <QString>

namespace LocalMaster
{

class Platform;

class LayoutFile
{
public:
    /// The stored layout of entryId; empty when there is none.
    static QJsonObject read(Platform& platform, Ice::Long entryId);
    static bool write(Platform& platform, Ice::Long entryId, const QJsonObject& layout);
    static void remove(Platform& platform, Ice::Long entryId);

    /// The drawing area kept in a stored layout (defaults for missing values).
    static Vsr::TopologyLayoutOptions options(const QJsonObject& layout);
    static void setOptions(QJsonObject* layout, const Vsr::TopologyLayoutOptions& options);

    /// The layout of the entity or wire stored under key; null when absent.
    /// Its id is set to id.
    static Vsr::EntityLayoutPtr entityLayout(const QJsonObject& layout, int key, Ice::Long id);
    static Vsr::WireLayoutPtr wireLayout(const QJsonObject& layout, int key, Ice::Long id);
    static QJsonObject toJson(const Vsr::EntityLayoutPtr& layout);
    static QJsonObject toJson(const Vsr::WireLayoutPtr& layout);

private:
    static QString path(Platform& platform, Ice::Long entryId);
};

} // namespace LocalMaster
