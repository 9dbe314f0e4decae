/*
 * Chooses the fields by the domain's type, read once at the start, and binds each to a getter and
 * setter pair. Everyday options go straight into the page; the node key and the hypervisor type go
 * into the content layout of a collapsible section.
 */
#include "VesloraPage.h"

#include "SpoilerWidget.h"

#include <libvsrclient/DomainEntry.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Cpn
{

VesloraPage::VesloraPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;
    const QString type = domain->domainType();
    if (type != QLatin1String("vmware")) {
        addCheckBoxField(tr("Shared folder"), member(domain, &Domain::isSharedFolderEnabled),
                         member(domain, &Domain::setSharedFolderEnabled));
        // Containers have no immutable option: an lxc domain gets the shared folder, serial port,
        // template and node key fields.
        if (type != QLatin1String("lxc"))
            addCheckBoxField(tr("Immutable"), member(domain, &Domain::isImmutable), member(domain, &Domain::setImmutable));
        addCheckBoxField(tr("Serial port for action manager"), member(domain, &Domain::hasActionManagerSerialPort),
                         member(domain, &Domain::setActionManagerSerialPort));
    }
    addCheckBoxField(tr("Template"), member(domain, &Domain::isTemplate), member(domain, &Domain::setTemplate));

    auto* advanced = new SpoilerWidget(this);
    formLayout()->addRow(advanced);
    QVBoxLayout* content = advanced->contentLayout();
    if (type != QLatin1String("vmware")) {
        addTextField(tr("Node key"), member(domain, &Domain::nodeKey), member(domain, &Domain::setNodeKey), 0,
                     content);
    }
    if (type == QLatin1String("kvm") || type == QLatin1String("qemu")) {
        // This edits the same type that selected the rows above. The rows are not rebuilt after a
        // change, which works because kvm and qemu lead to the same set of fields.
        addComboBoxField(tr("Hypervisor type"), {QStringLiteral("kvm"), QStringLiteral("qemu")},
                         member(domain, &Domain::domainType), member(domain, &Domain::setDomainType),
                         FieldFlag::CreationOnly, content);
    }
}

VesloraPage::~VesloraPage() = default;

} // namespace Cpn
