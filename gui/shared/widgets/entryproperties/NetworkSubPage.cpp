/*
 * Edits one network card as a private copy, m_value, and never writes to the domain itself.
 * Getters and setters of the rows work on that copy, and the page that owns the tabs collects the
 * copies through value() and stores them together. The domain is consulted only for its type,
 * which decides whether the model is free text.
 */
#include "NetworkSubPage.h"

#include "MacAddressManagerWidget.h"

#include <libvsrclient/DomainEntry.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace Cpn
{

namespace
{

// Keeps a string member of the card being edited; answers as a setter does.
int store(QString& field, const QString& value)
{
    // Answers 2 for an unchanged value and 0 for a stored one. The comparison is case-sensitive,
    // so a MAC address retyped in capitals counts as a change.
    if (field == value)
        return 2;
    field = value;
    return 0;
}

} // namespace

NetworkSubPage::NetworkSubPage(Vsr::MachineNetcard value, VsrClient::CatalogItem* entry,
                               Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined, bool creating,
                               QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_value(std::move(value))
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    // May be null; the card then gets the fixed model list.
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);

    QStringList models = domainProperties->netcardModels;
    FieldFlags modelFlags = 0;
    // qemu takes any model the user types.
    if (domain && domain->domainType() == QLatin1String("qemu")) {
        // A stored model that the platform does not list is added to the choices, so that the
        // combo box has an item for it.
        modelFlags = FieldFlag::CustomValue;
        if (!m_value.model.isEmpty() && !models.contains(m_value.model))
            models << m_value.model;
    }
    addComboBoxField(
        tr("Model"), models, [this] { return m_value.model; },
        [this](const QString& model) { return store(m_value.model, model); }, modelFlags);
    addComboBoxField(
        tr("Type"), domainProperties->netcardTypes, [this] { return m_value.type; },
        [this](const QString& type) { return store(m_value.type, type); });

    const bool macLocked = isLocked(0);
    QLabel* macLabel = nullptr;
    m_macWidget = addMacAddressRows(m_value.macAddress, macLocked, &macLabel);
    if (!macLocked) {
        onValidated(m_macWidget, [this, macLabel] {
            // The anchors demand the whole string: six pairs of hex digits joined by colons, in
            // either case. 52:54:00:aB:0c:1f passes; five pairs, dashes or a trailing newline do
            // not.
            static const QRegularExpression macPattern(
                QStringLiteral("\\A(?:[0-9a-fA-F]{2}:){5}[0-9a-fA-F]{2}\\z"));
            const QString address = m_macWidget->macAddress();
            if (!macPattern.match(address).hasMatch()) {
                if (macLabel)
                    macLabel->setStyleSheet(QStringLiteral("color: red;"));
                // A refused address is not stored: m_value keeps the previous one.
                setValidationState(1);
                return;
            }
            if (macLabel)
                macLabel->setStyleSheet(QString());
            handleResult(store(m_value.macAddress, address), macLabel);
        });
    }

    // No flags, so the description is locked on a defined entity, unlike the one on the general
    // page.
    FieldFlags descriptionFlags = 0;
    auto* description = new QTextEdit(this);
    description->setPlainText(m_value.description);
    description->setProperty("class", QStringLiteral("input text-input text-input--darken"));
    auto* descriptionLabel = new QLabel(tr("Description"), this);
    descriptionLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    descriptionLabel->setBuddy(description);
    formLayout()->addRow(descriptionLabel, description);
    if (isLocked(descriptionFlags)) {
        lockEditor(description);
    } else {
        onValidated(description, [this, description, descriptionLabel] {
            handleResult(store(m_value.description, description->toPlainText()), descriptionLabel);
        });
    }
}

NetworkSubPage::~NetworkSubPage() = default;

NetworkSubPage::value_type NetworkSubPage::value() const
{
    // Edits show up here only after validation has run the setters.
    return m_value;
}

QString NetworkSubPage::tabTitle(int index) const
{
    // Follows the tab's position, the same numbering the network page uses when it renames the
    // cards on storing.
    return tr("eth%1").arg(index);
}

QString NetworkSubPage::placeholderTitle()
{
    return tr("Empty netcard");
}

QString NetworkSubPage::placeholderText()
{
    return tr("There are no netcards");
}

} // namespace Cpn
