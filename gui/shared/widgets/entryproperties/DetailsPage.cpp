/*
 * Fills the page in the constructor by narrowing the item step by step: rows common to entries,
 * rows for a domain or a switch, and last a checkbox for entities that are not in use. The info
 * rows show the values read at that moment.
 */
#include "DetailsPage.h"

#include "ResourceCache.h"

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/SwitchEntry.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace Cpn
{

DetailsPage::DetailsPage(VsrClient::CatalogItem* item, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent)
    : Page(item, std::move(properties), flags, isDefined, creating, parent)
{
    auto* entry = qobject_cast<VsrClient::Entry*>(item);
    if (!entry)
        return;
    addInfoRow(tr("Name"), entry->name());

    if (auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry)) {
        auto* typeRow = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setPixmap(typePixmap(domain->domainType()));
        // The fixed box and scaled contents bring a pixmap of whatever size to 24 by 24.
        icon->setFixedSize(24, 24);
        icon->setScaledContents(true);
        auto* type = new QLabel(this);
        // A QLabel guesses the format by default and would render markup found in the type; plain
        // text shows it as it is.
        type->setTextFormat(Qt::PlainText);
        type->setText(domain->domainType());
        typeRow->addWidget(icon);
        typeRow->addWidget(type);
        formLayout()->addRow(new QLabel(tr("Type"), this), typeRow);
        const QString arch = domain->architecture().architecture;
        if (!arch.isEmpty())
            addInfoRow(tr("Arch"), arch);
    } else if (auto* switchEntry = qobject_cast<VsrClient::SwitchEntry*>(entry)) {
        addInfoRow(tr("Use as hub"), switchEntry->useAsHub() ? tr("Yes") : tr("No"));
        addInfoRow(tr("Spanning Tree Protocol"), switchEntry->stpEnabled() ? tr("Enabled") : tr("Disabled"));
    }

    FieldRow<QLabel> uuid = addInfoRow(tr("UUID"), entry->uuid());
    // Lets the user select the UUID with the mouse to copy it.
    uuid.editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    addInfoRow(tr("Path"), entry->path());
    addInfoRow(tr("Created"), entry->creationDate());
    addInfoRow(tr("Last modified"), entry->modificationDate());

    auto* entityEntry = qobject_cast<VsrClient::EntityEntry*>(entry);
    // For an entity in use the Template box is left out, not shown disabled.
    if (!entityEntry || entityEntry->isInUse())
        return;
    addCheckBoxField(tr("Template"), member(entityEntry, &VsrClient::EntityEntry::isTemplate),
                     member(entityEntry, &VsrClient::EntityEntry::setTemplate));
}

DetailsPage::~DetailsPage() = default;

} // namespace Cpn
