/*
 * Edits a private copy of one disk, m_disk, which value() hands back. Three rows write into that
 * copy: source through handlers run on validation, bus and size through setters given to the row
 * builders. Each setter answers 2 when the value is the one already held and 0 after storing a new
 * one, while a refused name sets the state to 1. The static methods supply the texts for an empty
 * container and the disk a user adds.
 */
#include "AddDiskSubPage.h"

#include <common/DomainHelpers.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>

namespace Cpn
{

namespace
{

constexpr Ice::Long BytesPerGigabyte = Ice::Long(1) << 30;

// A size in bytes as the row's whole gigabytes, kept just outside the row's
// range when it lies outside, so that the row shows it clamped.
int shownGigabytes(Ice::Long bytes)
{
    // Division cuts rather than rounds: 1610612736 bytes (1.5 GiB) give 1, and half a gigabyte
    // gives 0.
    return int(qBound<Ice::Long>(0, bytes / BytesPerGigabyte, 1001));
}

} // namespace

AddDiskSubPage::AddDiskSubPage(Vsr::Disk disk, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                               FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_disk(std::move(disk))
{
    // The properties parameter has already been moved into the base class, so it must not be read
    // in this body.
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();

    FieldFlags sourceFlags = 0;
    const FieldRow<QLineEdit> source = createLineEditRow(tr("Source"), sourceFlags);
    m_source = source.editor;
    m_sourceLabel = source.label;
    m_source->setText(m_disk.source);
    m_source->setProperty("class", QStringLiteral("input text-input text-input--darken"));
    // A locked row gets neither the storing nor the checking handler, so its source goes through
    // as it came.
    const bool sourceLocked = isLocked(sourceFlags);
    if (!sourceLocked) {
        onValidated(m_source, [this] {
            m_disk.source = m_source->text();
            // Only 2 is lifted to 0 here; a refusal (1) has to survive, whichever row set it.
            if (validationState() == 2)
                setValidationState(0);
        });
    }

    addComboBoxField(
        tr("Bus"), domainProperties->diskBuses, [this] { return m_disk.bus; },
        [this](const QString& bus) {
            if (bus == m_disk.bus)
                return 2;
            m_disk.bus = bus;
            return 0;
        });

    // The row shows whole gigabytes (GiB); the disk holds bytes, as the
    // platform and the Disks page read them.
    addSliderField(
        tr("Disk size (GB)"), 1, 1000, 1, [this] { return shownGigabytes(m_disk.virtualSize); },
        [this](int size) {
            // Comparing in shown gigabytes keeps the odd bytes: a 1.5 GiB disk shows 1, and
            // getting 1 back leaves its size alone. A size outside the range compares as 0 or
            // 1001, so the clamped value counts as a change and is stored.
            if (size == shownGigabytes(m_disk.virtualSize))
                return 2;
            m_disk.virtualSize = Ice::Long(size) * BytesPerGigabyte;
            return 0;
        });

    // The platform keeps each image as a file of the domain's folder: the
    // name is checked as the platform checks it, not only for "/".
    if (!sourceLocked) {
        onValidated(m_source, [this] {
            const QString name = m_source->text();
            if (isPlainFileName(name)) {
                m_sourceLabel->setToolTip(QString());
                m_sourceLabel->setStyleSheet(QString());
            } else if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
                refuseSource(tr("Disk name cannot contain a / and must not be empty"));
            } else {
                refuseSource(tr("Disk name cannot contain a \\ or a control character, start with a dot or be "
                                "longer than 255 bytes"));
            }
        });
    }
}

// Leaves the page without a parent, so its creator owns it until it is given one.
AddDiskSubPage::AddDiskSubPage(Vsr::Disk disk, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                               FieldFlags flags, bool isDefined, bool creating)
    : AddDiskSubPage(std::move(disk), entry, std::move(properties), flags, isDefined, creating, nullptr)
{
}

AddDiskSubPage::~AddDiskSubPage() = default;

AddDiskSubPage::value_type AddDiskSubPage::value() const
{
    return m_disk;
}

QString AddDiskSubPage::tabTitle(int index) const
{
    return tr("Disk %1").arg(index);
}

QString AddDiskSubPage::placeholderTitle()
{
    return tr("Empty Disk");
}

QString AddDiskSubPage::placeholderText()
{
    return tr("There are no disks");
}

AddDiskSubPage::value_type AddDiskSubPage::defaultValue()
{
    Vsr::Disk disk;
    disk.type = QStringLiteral("file");
    disk.device = QStringLiteral("disk");
    disk.source = QStringLiteral("default_disk");
    disk.bus = QStringLiteral("sata");
    disk.driverName = QStringLiteral("qemu");
    disk.driverType = QStringLiteral("qcow2");
    disk.connected = true;
    disk.virtualSize = 10 * BytesPerGigabyte;
    disk.realSize = -1;
    return disk;
}

void AddDiskSubPage::refuseSource(const QString& reason)
{
    m_sourceLabel->setToolTip(reason);
    m_sourceLabel->setStyleSheet(QStringLiteral("color: red;"));
    setValidationState(1);
}

} // namespace Cpn
