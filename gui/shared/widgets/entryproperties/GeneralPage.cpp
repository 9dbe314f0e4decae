/*
 * Builds the rows that catalog items have in common, each tying an editor to a getter and a setter
 * of the item, and adds a storage choice for entries only. The description is wired by hand
 * because it is a multi-line editor: it is either locked or registered with onValidated, which
 * writes it back when the page is validated.
 */
#include "GeneralPage.h"

#include "CapronaSession.h"

#include <libvsrclient/Entry.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace Cpn
{

GeneralPage::GeneralPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    FieldRow<QLineEdit> name = addTextField(tr("Short name: "), member(entry, &VsrClient::CatalogItem::name),
                                            member(entry, &VsrClient::CatalogItem::setName),
                                            FieldFlag::EditableWhenDefined);
    name.editor->setFocus();
    addTextField(tr("Long name: "), member(entry, &VsrClient::CatalogItem::shortName),
                 member(entry, &VsrClient::CatalogItem::setShortName), FieldFlag::EditableWhenDefined);

    auto* description = new QTextEdit(this);
    description->setAcceptRichText(false);
    description->setPlainText(entry->description());
    description->setProperty("class", QStringLiteral("input text-input text-input--darken"));
    auto* descriptionLabel = new QLabel(tr("Description: "), this);
    descriptionLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    descriptionLabel->setBuddy(description);
    formLayout()->addRow(descriptionLabel, description);
    // EditableWhenDefined lets the description be changed on a defined entity; a read-only page
    // still locks it.
    if (isLocked(FieldFlag::EditableWhenDefined)) {
        lockEditor(description);
    } else {
        onValidated(description, [this, entry, description, descriptionLabel] {
            handleResult(entry->setDescription(description->toPlainText()), descriptionLabel);
        });
    }

    addTextField(tr("Tags: "), member(entry, &VsrClient::CatalogItem::tagsString),
                 member(entry, &VsrClient::CatalogItem::setTags), FieldFlag::EditableWhenDefined);

    // Folders are no entries and end here, without a destination.
    auto* asEntry = qobject_cast<VsrClient::Entry*>(entry);
    if (!asEntry)
        return;
    CapronaSession* session = CapronaSession::instance();
    const QStringList storages = session ? session->entityFileStorages().keys() : QStringList();
    // The storage is the first non-empty part of the path before a colon: "store:dir/file" gives
    // "store", and an empty path gives an empty string. Outside creation the setter leaves the
    // path alone and answers 2, the code for an unchanged value.
    addComboBoxField(
        tr("Destination Catalog: "), storages,
        [asEntry] { return asEntry->path().split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0); },
        [this, asEntry](const QString& storage) { return isCreating() ? asEntry->setPath(storage) : 2; },
        FieldFlag::CreationOnly);
}

GeneralPage::~GeneralPage() = default;

} // namespace Cpn
