// Edits topology entries for the GUI: takes editable copies and sends edited
// entries, preferring the open topology over the catalog when the topology
// is loaded in this client. Owned by the GUI session.
#ifndef CPN_TOPOLOGYADMINISTRATOR_H
#define CPN_TOPOLOGYADMINISTRATOR_H

#include <QObject>
#include <QString>

namespace VsrClient
{
class TopologyEntry;
class TopologyEntryCatalog;
class TopologyManager;
} // namespace VsrClient

namespace Cpn
{

class TopologyAdministrator : public QObject
{
    Q_OBJECT

public:
    explicit TopologyAdministrator(QObject* parent = nullptr);
    ~TopologyAdministrator() override;

    // Stores both sources and lets the manager hear of every topology entry
    // the catalog adds.
    void setSources(VsrClient::TopologyEntryCatalog* catalog, VsrClient::TopologyManager* manager);
    void clearSources();

    // Sends an edited entry through the open topology, else the catalog.
    // The entry must stay alive until the platform has answered.
    void updateTopologyEntry(VsrClient::TopologyEntry* entry);
    // A deep copy of the open topology's entry, else the catalog's, owned
    // through parent; null for an unknown UUID or without sources.
    VsrClient::TopologyEntry* cloneTopologyEntry(const QString& uuid, QObject* parent);

private:
    VsrClient::TopologyEntryCatalog* _catalog = nullptr;
    VsrClient::TopologyManager* _manager = nullptr;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYADMINISTRATOR_H
