/*
 * Binds one check box to the topology's persistent flag: the getter supplies the state and the
 * setter takes the edited one.
 */
#include "TopologyPage.h"

#include <libvsrclient/TopologyEntry.h>

namespace Cpn
{

TopologyPage::TopologyPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                           bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    // The cast gives null for other entry types, which leaves the page empty.
    auto* topology = qobject_cast<VsrClient::TopologyEntry*>(entry);
    if (!topology)
        return;
    addCheckBoxField(tr("Persistent"), member(topology, &VsrClient::TopologyEntry::isPersistent),
                     member(topology, &VsrClient::TopologyEntry::setPersistent));
}

TopologyPage::~TopologyPage() = default;

} // namespace Cpn
