/*
 * Shows the settings of a switch entry and writes them back when the page is validated. STP and
 * the mirror port can be edited only while the chosen implementation is Open vSwitch and the hub
 * box is clear. A change of implementation rebuilds the mirror list and then applies the hub rule,
 * a change of the port count rebuilds the list, and a change of the hub box applies the rule
 * alone. The constructor runs the implementation step once itself to reach a consistent start.
 */
#include "SwitchPage.h"

#include <libvsrclient/SwitchEntry.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace Cpn
{

namespace
{

// The id of an implementation, not its label; isOpenVSwitch translates the combo's label back
// before comparing.
const QString OpenVSwitch = QStringLiteral("openVSwitch");

} // namespace

SwitchPage::SwitchPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                       bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::SwitchEntryPropertiesPtr switchProperties = requiredProperties<Vsr::SwitchEntryProperties>();
    auto* entrySwitch = qobject_cast<VsrClient::SwitchEntry*>(entry);
    // For any other item no rows are added and no signals are connected, so the slots below can
    // count on a switch entry.
    if (!entrySwitch)
        return;
    const bool locked = isLocked(0);

    FieldFlags portsFlags = 0;
    const FieldRow<QSpinBox> ports = createSpinBoxRow(tr("Ports"), portsFlags);
    m_portsSpinBox = ports.editor;
    setSpinBoxValue(m_portsSpinBox, entrySwitch->portCount(), ports.label);

    FieldFlags hubFlags = 0;
    const FieldRow<QCheckBox> hub = createCheckBoxRow(tr("Hub"), hubFlags);
    m_hubCheckBox = hub.editor;
    m_hubCheckBox->setProperty("class", QStringLiteral("checkbox checkbox--darken"));
    m_hubCheckBox->setChecked(entrySwitch->useAsHub());

    FieldFlags stpFlags = 0;
    const FieldRow<QCheckBox> stp = createCheckBoxRow(tr("STP"), stpFlags);
    m_stpCheckBox = stp.editor;
    m_stpCheckBox->setProperty("class", QStringLiteral("checkbox checkbox--darken"));
    m_stpCheckBox->setChecked(entrySwitch->stpEnabled());

    // Maps implementation ids to labels. The lambdas capture copies, so they do not depend on this
    // local variable when they run.
    const auto implementations = switchProperties->implementations;
    const FieldRow<QComboBox> implementation = addComboBoxField(
        tr("Implementation"), implementations.values(),
        [entrySwitch, implementations] {
            // An implementation without a label is shown by its id.
            return implementations.value(entrySwitch->switchType(), entrySwitch->switchType());
        },
        [entrySwitch, implementations](const QString& label) {
            // A stored implementation the platform does not list is kept.
            const QString id = implementations.key(label, label);
            return entrySwitch->setSwitchType(id);
        });
    m_implementationCombo = implementation.editor;

    FieldFlags mirrorFlags = 0;
    // The combo is still empty here; updateMirrorPortList fills it at the end of the constructor.
    const FieldRow<QComboBox> mirror = createComboBoxRow(tr("Mirror port"), mirrorFlags);
    m_mirrorPortCombo = mirror.editor;
    m_mirrorPortCombo->setProperty("class", QStringLiteral("input"));

    // A locked page registers no write-back for the ports, hub, STP and mirror port.
    if (!locked) {
        QSpinBox* portsBox = m_portsSpinBox;
        QLabel* portsLabel = ports.label;
        QLabel* hubLabel = hub.label;
        QLabel* stpLabel = stp.label;
        QLabel* mirrorLabel = mirror.label;
        onValidated([this, entrySwitch, portsBox, portsLabel, hubLabel, stpLabel, mirrorLabel] {
            // A port count that fails the check is not stored, but the other fields are still
            // written.
            if (checkSpinBoxValue(portsBox, portsLabel))
                handleResult(entrySwitch->setPortCount(portsBox->value()), portsLabel);
            handleResult(entrySwitch->setUseAsHub(m_hubCheckBox->isChecked()), hubLabel);
            handleResult(entrySwitch->setStpEnabled(m_stpCheckBox->isChecked()), stpLabel);
            // The position in the list is one more than the port number, because "None" comes
            // first: "Port 3" is at 4 and stores 3, "None" is at 0 and stores -1. A text that is
            // not found gives -1, which qMax turns into "None".
            const int chosen = m_mirrorPortLabels.indexOf(m_mirrorPortCombo->currentText());
            handleResult(entrySwitch->setMirrorPort(qMax(chosen, 0) - 1), mirrorLabel);
        });
    }

    // Connected only after the stored values are set, so that filling the fields does not run the
    // slots on a half-built page.
    connect(m_implementationCombo, &QComboBox::currentTextChanged, this, &SwitchPage::_implementationChanged);
    connect(m_portsSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SwitchPage::portsNbChanged);
    connect(m_hubCheckBox, &QCheckBox::stateChanged, this,
            [this](int state) { _hubChanged(state != Qt::Unchecked); });
    // Fills the mirror list and sets which fields are enabled; no signal has done so yet.
    _implementationChanged(m_implementationCombo->currentText());
}

SwitchPage::~SwitchPage() = default;

// Looks up the id behind the shown label. A text that is no listed label yields no id and counts
// as another implementation.
bool SwitchPage::isOpenVSwitch() const
{
    const Vsr::SwitchEntryPropertiesPtr switchProperties = requiredProperties<Vsr::SwitchEntryProperties>();
    return switchProperties->implementations.key(m_implementationCombo->currentText()) == OpenVSwitch;
}

void SwitchPage::_implementationChanged(const QString& newImpl)
{
    Q_UNUSED(newImpl);
    const bool openVSwitch = isOpenVSwitch();
    updateMirrorPortList(openVSwitch, m_portsSpinBox->value());
    // A read-only page keeps them locked as well as a defined entity.
    const bool editable = openVSwitch && !isLocked(0);
    m_stpCheckBox->setEnabled(editable);
    m_mirrorPortCombo->setEnabled(editable);
    // Must follow updateMirrorPortList, which selects the stored port again: with the hub box
    // checked, this call puts the choice back to "None" and disables both fields.
    _hubChanged(m_hubCheckBox->isChecked());
}

void SwitchPage::_hubChanged(bool isHub)
{
    const bool openVSwitch = isOpenVSwitch();
    // One reason is enough to disable both fields: a locked page, hub mode or another
    // implementation.
    const bool disabled = isLocked(0) || isHub || !openVSwitch;
    m_stpCheckBox->setEnabled(!disabled);
    m_mirrorPortCombo->setEnabled(!disabled);
    // Index 0 is "None", so validating a hub stores -1 as its mirror port.
    if (isHub)
        m_mirrorPortCombo->setCurrentIndex(0);
}

void SwitchPage::portsNbChanged(int newPorts)
{
    updateMirrorPortList(isOpenVSwitch(), newPorts);
}

// Rebuilds the choices for the given port count and selects the stored mirror port. With 4 ports
// on Open vSwitch the list is "None" and "Port 0" to "Port 3"; other implementations get "None"
// alone. The labels are also kept in m_mirrorPortLabels, where validation looks up the chosen
// text.
void SwitchPage::updateMirrorPortList(bool openVSwitch, int portCount)
{
    m_mirrorPortLabels = QStringList{tr("None")};
    if (openVSwitch) {
        for (int port = 0; port < portCount; ++port)
            m_mirrorPortLabels << tr("Port %1").arg(port);
    }
    m_mirrorPortCombo->clear();
    m_mirrorPortCombo->addItems(m_mirrorPortLabels);
    // The cast needs no null check, because the constructor returns before any call or connection
    // leads here when the item is not a switch.
    const int stored = qobject_cast<VsrClient::SwitchEntry*>(item())->mirrorPort();
    // A stored port 2 selects index 3. A stored port 5 with only 4 ports left is out of range and
    // falls back to "None", as does -1.
    if (openVSwitch && stored >= 0 && stored < portCount)
        m_mirrorPortCombo->setCurrentIndex(stored + 1);
    else
        m_mirrorPortCombo->setCurrentIndex(0);
}

} // namespace Cpn
