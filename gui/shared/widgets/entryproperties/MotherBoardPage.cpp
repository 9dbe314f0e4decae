/*
 * Builds the hardware rows of a domain and keeps two sets of editors consistent. The expose box
 * forces the mimic box on, and the memory number is read together with its unit box. Memory is
 * held in kiB in the domain and converted only for display, so the validation step converts it
 * back and refuses what does not fit an int. The CPU group is filled first but placed last, inside
 * the collapsible advanced section.
 */
#include "MotherBoardPage.h"

#include "SpoilerWidget.h"

#include <libvsrclient/DomainEntry.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cfloat>
#include <climits>
#include <cmath>

namespace Cpn
{

namespace
{

// In kiB, like the stored memory and the platform's maximum.
const int LowestMemory = 128;

double unitFactor(int unit)
{
    // The unit is an index into kiB, MiB, GiB, so the factors are 1, 1024 and 1048576 kiB.
    return std::pow(1024.0, unit);
}

} // namespace

MotherBoardPage::MotherBoardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                                 bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;
    using Domain = VsrClient::DomainEntry;

    // CPU group, placed in the advanced section below.
    auto* cpuGroup = new QGroupBox(tr("CPU"), this);
    auto* cpuLayout = new QVBoxLayout(cpuGroup);
    addComboBoxField(
        tr("Architecture: "), domainProperties->architectures, [domain] { return domain->architecture().architecture; },
        member(domain, &Domain::setArch), 0, cpuLayout);
    addCheckBoxField(tr("ACPI"), member(domain, &Domain::isAcpiEnabled), member(domain, &Domain::setAcpiEnabled), 0,
                     cpuLayout);
    addCheckBoxField(tr("PAE"), member(domain, &Domain::isPaeEnabled), member(domain, &Domain::setPaeEnabled), 0,
                     cpuLayout);
    addCheckBoxField(tr("APIC"), member(domain, &Domain::isApicEnabled), member(domain, &Domain::setApicEnabled), 0,
                     cpuLayout);
    // Rows are validated in this order: the mimic flag is stored before the
    // expose flag is checked against it.
    const FieldRow<QCheckBox> mimic =
        addCheckBoxField(tr("Mimic node CPU"), member(domain, &Domain::isNodeCpuMimicked),
                         member(domain, &Domain::setNodeCpuMimicked), 0, cpuLayout);
    const FieldRow<QCheckBox> expose =
        addCheckBoxField(tr("Expose virtualization capabilities"), member(domain, &Domain::isVirtualizationExposed),
                         member(domain, &Domain::setVirtualizationExposed), 0, cpuLayout);
    const QString mimicTip =
        tr("Tells the hypervisor to attempt to mimic its host CPU. Note that this might cause software licence issues "
           "when migrating machines accross platforms if there is software that checks for hardware changes on the "
           "machine");
    mimic.label->setToolTip(mimicTip);
    mimic.editor->setToolTip(mimicTip);
    const QString exposeTip =
        tr("Expose host virtualization CPU instructions to entity, node CPU mimicking is required for this");
    expose.label->setToolTip(exposeTip);
    expose.editor->setToolTip(exposeTip);
    const bool mimicLocked = isLocked(0);
    QCheckBox* mimicBox = mimic.editor;
    QCheckBox* exposeBox = expose.editor;
    // Exposing needs mimicking, so checking the expose box checks the mimic box and disables it.
    // Unchecking it hands the mimic box back, still checked, unless the page is locked.
    auto couple = [mimicBox, exposeBox, mimicLocked] {
        if (exposeBox->isChecked()) {
            mimicBox->setChecked(true);
            mimicBox->setEnabled(false);
        } else {
            mimicBox->setEnabled(!mimicLocked);
        }
    };
    // Run once by hand, since stateChanged does not fire for the values already loaded.
    couple();
    connect(exposeBox, &QCheckBox::stateChanged, this, couple);

    // Memory, shown in the largest unit that keeps the number at 1 or more.
    auto* memoryRow = new QHBoxLayout;
    auto* memoryLabel = new QLabel(tr("Memory"), this);
    auto* memoryBox = new QDoubleSpinBox(this);
    auto* unitBox = new QComboBox(this);
    memoryLabel->setBuddy(memoryBox);
    memoryRow->addWidget(memoryLabel);
    memoryRow->addWidget(memoryBox);
    memoryRow->addWidget(unitBox);
    formLayout()->addRow(memoryRow);

    const QStringList units = {tr("kiB"), tr("MiB"), tr("GiB")};
    unitBox->addItems(units.mid(1));
    unitBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    unitBox->setEnabled(!isDefined && !(flags & FieldFlag::ReadOnly));
    // This wide range stays in force when the platform gives no positive maximum, as applyRange
    // then returns early.
    memoryBox->setRange(1.0, DBL_MAX);
    memoryBox->setSingleStep(1.0);
    memoryBox->setDecimals(2);
    const bool memoryLocked = isLocked(0);
    if (memoryLocked)
        memoryBox->setReadOnly(true);

    const int maxMemory = domainProperties->maxMemory;
    // Converts the kiB limits to the chosen unit: a maximum of 8388608 kiB becomes 8 in GiB.
    auto applyRange = [memoryBox, units, maxMemory](const QString& unitText) {
        const int unit = units.indexOf(unitText);
        if (unit < 0 || maxMemory <= 0)
            return;
        memoryBox->setRange(LowestMemory / unitFactor(unit), maxMemory / unitFactor(unit));
    };

    const int storedMemory = domain->memory();
    double shown = storedMemory;
    int unit = 0;
    // Example: 1572864 kiB becomes 1536, then 1.5, and stops at GiB, the last unit. 512 kiB never
    // enters the loop and keeps unit 0.
    while (shown >= 1024 && unit + 1 < units.size()) {
        shown /= 1024;
        ++unit;
    }
    // A memory below 1 MiB is shown in kiB, which the unit box then offers,
    // so that applying does not multiply it by 1024.
    if (unit == 0)
        unitBox->insertItem(0, units.at(0));
    unitBox->setCurrentText(units.at(unit));
    applyRange(units.at(unit));
    setSpinBoxValue(memoryBox, shown, memoryLabel);
    // Read back from the box, because it rounds to two decimals and only the rounded number can be
    // compared later.
    const double shownValue = memoryBox->value();
    // A new unit changes the range but does not convert the number: 2 MiB turns into 2 GiB, unless
    // the new limits clamp it.
    connect(unitBox, &QComboBox::currentTextChanged, memoryBox, applyRange);

    if (!memoryLocked) {
        onValidated(memoryBox, [this, domain, memoryBox, unitBox, units, memoryLabel, storedMemory, shownValue, unit] {
            // Looked up in the full unit list; the box usually starts at MiB, so its own index
            // would be one too low.
            const int chosenUnit = units.indexOf(unitBox->currentText());
            if (chosenUnit < 0) {
                setValidationState(1);
                markRefused(memoryLabel);
                return;
            }
            if (!checkSpinBoxValue(memoryBox, memoryLabel))
                return;
            // Untouched: the stored value goes back as it was, not as the
            // rounded number on show.
            if (chosenUnit == unit && memoryBox->value() == shownValue) {
                handleResult(domain->setMemory(storedMemory), memoryLabel);
                return;
            }
            // Fractions of a kiB are cut off: 1.33 GiB gives 1394606. The bounds are checked
            // before the cast to int; 2048 GiB is 2147483648 kiB, one more than INT_MAX.
            const double memory = std::trunc(memoryBox->value() * unitFactor(chosenUnit));
            if (memory > INT_MAX || memory < 1) {
                setValidationState(1);
                markRefused(memoryLabel);
                return;
            }
            handleResult(domain->setMemory(static_cast<int>(memory)), memoryLabel);
        });
    }

    addSliderField(tr("vCPU"), 1, 32, 1, member(domain, &Domain::vcpuCount), member(domain, &Domain::setVcpuCount));

    auto* advanced = new SpoilerWidget(this);
    formLayout()->addRow(advanced);
    addTextField(
        tr("Machine"), [domain] { return domain->architecture().machine; }, member(domain, &Domain::setMachine), 0,
        advanced->contentLayout());
    // Adding the group here only places it; its rows were registered earlier and keep their place
    // in the validation order.
    advanced->contentLayout()->addWidget(cpuGroup);
}

MotherBoardPage::~MotherBoardPage() = default;

} // namespace Cpn
