/*
 * Adds two rows for a domain: a combo box whose choices come from the domain properties, and a
 * spin box for the number of redirections. The combo box is bound by a getter and setter pair,
 * while the spin box is filled and written by hand so that its value can be checked first.
 */
#include "UsbPage.h"

#include <libvsrclient/DomainEntry.h>

#include <QSpinBox>

namespace Cpn
{

UsbPage::UsbPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    addComboBoxField(tr("USB controller version"), domainProperties->usbControllerVersions,
                     member(domain, &Domain::usbControllerVersion), member(domain, &Domain::setUsbControllerVersion));

    FieldFlags redirectionFlags = 0;
    const FieldRow<QSpinBox> redirections = createSpinBoxRow(tr("USB redirections"), redirectionFlags);
    setSpinBoxValue(redirections.editor, domain->usbRedirectionCount(), redirections.label);
    if (!isLocked(redirectionFlags)) {
        QSpinBox* box = redirections.editor;
        QLabel* label = redirections.label;
        // A value that fails the check is not sent to the domain.
        onValidated(box, [this, domain, box, label] {
            if (checkSpinBoxValue(box, label))
                handleResult(domain->setUsbRedirectionCount(box->value()), label);
        });
    }
}

UsbPage::~UsbPage() = default;

} // namespace Cpn
