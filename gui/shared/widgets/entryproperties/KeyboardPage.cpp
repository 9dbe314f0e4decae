/*
 * Offers the keyboard layouts listed in the fetched domain properties in one combo box, tied to
 * the domain's getter and setter.
 */
#include "KeyboardPage.h"

#include <libvsrclient/DomainEntry.h>

namespace Cpn
{

KeyboardPage::KeyboardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                           bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    // The item arrives as a general catalog item; if it is no domain, the page is left without
    // rows.
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    // The empty first item is the platform's default layout.
    addComboBoxField(tr("Keyboard layout"), domainProperties->keyboardLayouts, member(domain, &Domain::keyboardLayout),
                     member(domain, &Domain::setKeyboardLayout), FieldFlag::EmptyChoice);
}

KeyboardPage::~KeyboardPage() = default;

} // namespace Cpn
