/*
 * The page has one text field, which reads the network through the gate's getter and hands an
 * edited value to its setter.
 */
#include "TopologyGatePage.h"

#include <libvsrclient/TopologyGateEntry.h>

namespace Cpn
{

TopologyGatePage::TopologyGatePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                                   bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    // An entry of another type gives null, and the page then stays without fields.
    auto* gate = qobject_cast<VsrClient::TopologyGateEntry*>(entry);
    if (!gate)
        return;
    addTextField(tr("Network"), member(gate, &VsrClient::TopologyGateEntry::network),
                 member(gate, &VsrClient::TopologyGateEntry::setNetwork));
}

TopologyGatePage::~TopologyGatePage() = default;

} // namespace Cpn
