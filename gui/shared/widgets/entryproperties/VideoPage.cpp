/*
 * Offers the domain's video card in a combo box filled from the domain properties; for qemu the
 * box also accepts models that are not listed.
 */
#include "VideoPage.h"

#include <libvsrclient/DomainEntry.h>

namespace Cpn
{

VideoPage::VideoPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                     bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    // This is a copy, so the entry appended below does not end up in the shared properties.
    QStringList cards = domainProperties->videoCards;
    FieldFlags cardFlags = 0;
    // qemu takes any card model the user types.
    if (domain->domainType() == QLatin1String("qemu")) {
        cardFlags = FieldFlag::CustomValue;
        const QString current = domain->videoCard();
        // A model typed in earlier may be missing from the list and is added so that the box can
        // show it. An empty one would only add a blank choice.
        if (!current.isEmpty() && !cards.contains(current))
            cards << current;
    }
    addComboBoxField(tr("Video card"), cards, member(domain, &Domain::videoCard), member(domain, &Domain::setVideoCard),
                     cardFlags);
}

VideoPage::~VideoPage() = default;

} // namespace Cpn
