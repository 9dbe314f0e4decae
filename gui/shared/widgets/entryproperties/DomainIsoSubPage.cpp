/*
 * Edits a private copy of one CD/DVD drive, which value() returns: its medium, bus and connected
 * state. The setters write to the copy, and a change of medium also drives the Connected box. The
 * list of images starts from the ISO manager's files and follows its added and removed signals,
 * which relies on the list staying sorted after the entry without a medium.
 */
#include "DomainIsoSubPage.h"

#include "CapronaSession.h"

#include <libvsrclient/IsoManager.h>

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

namespace Cpn
{

DomainIsoSubPage::DomainIsoSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                                   FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_value(std::move(value))
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();

    const FieldRow<QCheckBox> connected = addCheckBoxField(
        tr("Connected: "), [this] { return m_value.connected; },
        [this](bool checked) {
            if (m_value.connected == checked)
                return 2;
            m_value.connected = checked;
            return 0;
        });

    CapronaSession* session = CapronaSession::instance();
    // Without a session or manager the list offers no images, only the drive without a medium.
    VsrClient::IsoManager* isoManager = session ? session->isoManager() : nullptr;
    QStringList isoPaths = isoManager ? isoManager->isoFiles() : QStringList();
    // Sorted with QString's own comparison, the same one addIsoPath uses to find its place.
    std::sort(isoPaths.begin(), isoPaths.end());
    // The empty first value is the drive without a medium, shown "Default".
    isoPaths.prepend(QString());
    auto storeString = [](QString& field, const QString& chosen) {
        if (field == chosen)
            return 2;
        field = chosen;
        return 0;
    };
    // The medium may be changed while the domain runs.
    const FieldRow<QComboBox> source = addComboBoxField(
        tr("Source: "), isoPaths, [this] { return m_value.source; },
        [this, storeString](const QString& chosen) { return storeString(m_value.source, chosen); },
        FieldFlag::EditableWhenDefined);
    m_sourceComboBox = source.editor;
    // Position of the empty value in the box: either flag puts one more entry ahead of it, which
    // moves it from 0 to 1. Both ISO slots count from here.
    m_noMediumIndex = (flags & (FieldFlag::EmptyChoice | FieldFlag::CustomValue)) ? 1 : 0;

    addComboBoxField(
        tr("Bus: "), domainProperties->cdromBuses, [this] { return m_value.bus; },
        [this, storeString](const QString& chosen) { return storeString(m_value.bus, chosen); });

    QCheckBox* connectedBox = connected.editor;
    // Connected only after both fields are filled, so the stored state survives the building of
    // the page. From then on a source text ticks the box and an empty one clears it.
    connect(m_sourceComboBox, &QComboBox::currentTextChanged, connectedBox,
            [connectedBox](const QString& text) { connectedBox->setChecked(!text.isEmpty()); });
    if (isoManager) {
        connect(isoManager, &VsrClient::IsoManager::isoFileAdded, this, &DomainIsoSubPage::addIsoPath);
        connect(isoManager, &VsrClient::IsoManager::isoFileRemoved, this, &DomainIsoSubPage::removeIsoPath);
    }
}

DomainIsoSubPage::~DomainIsoSubPage() = default;

DomainIsoSubPage::value_type DomainIsoSubPage::value() const
{
    return m_value;
}

DomainIsoSubPage::value_type DomainIsoSubPage::defaultValue()
{
    Vsr::Disk drive;
    drive.type = QStringLiteral("file");
    // BootPage tells drives from disks by this value.
    drive.device = QStringLiteral("cdrom");
    drive.bus = QStringLiteral("ide");
    drive.driverName = QStringLiteral("qemu");
    drive.driverType = QStringLiteral("raw");
    drive.connected = true;
    drive.virtualSize = -1;
    drive.realSize = -1;
    return drive;
}

QString DomainIsoSubPage::tabTitle(int index) const
{
    return tr("CD/DVD %1").arg(index);
}

QString DomainIsoSubPage::placeholderTitle()
{
    return tr("Empty CD");
}

QString DomainIsoSubPage::placeholderText()
{
    return tr("There are no CD ROMs");
}

void DomainIsoSubPage::addIsoPath(const QString& path)
{
    if (m_sourceComboBox->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // Starts behind the entry without a medium, so that one keeps its place. With that entry at 0
    // followed by a and c, adding b stops at c and inserts at 2.
    int position = m_noMediumIndex + 1;
    while (position < m_sourceComboBox->count() && m_sourceComboBox->itemText(position) < path)
        ++position;
    m_sourceComboBox->insertItem(position, path);
}

void DomainIsoSubPage::removeIsoPath(const QString& path)
{
    const int index = m_sourceComboBox->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The image the drive holds stays shown: removing it from the platform
    // does not empty the drive behind the user's back.
    if (index <= m_noMediumIndex || index == m_sourceComboBox->currentIndex())
        return;
    m_sourceComboBox->removeItem(index);
}

} // namespace Cpn
