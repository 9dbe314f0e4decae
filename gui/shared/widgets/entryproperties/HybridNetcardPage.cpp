/*
 * Ties two text rows to the node name and plug index of a hybrid network card, through the getter
 * and setter pairs that the page base reads and writes.
 */
#include "HybridNetcardPage.h"

#include <libvsrclient/HybridNetcardEntry.h>

namespace Cpn
{

HybridNetcardPage::HybridNetcardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                                     FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    // An item of another kind gets a page without rows.
    auto* netcard = qobject_cast<VsrClient::HybridNetcardEntry*>(entry);
    if (!netcard)
        return;
    using Netcard = VsrClient::HybridNetcardEntry;
    addTextField(tr("Node name"), member(netcard, &Netcard::nodeName), member(netcard, &Netcard::setNodeName));
    addTextField(tr("Plug index"), member(netcard, &Netcard::plugIndex), member(netcard, &Netcard::setPlugIndex));
}

HybridNetcardPage::~HybridNetcardPage() = default;

} // namespace Cpn
