/*
 * Gives access to a switch's settings through the entity's entry, and labels its free plugs with
 * their VLAN and mirror roles. Reads go to the working copy when there is one, else to the entry,
 * and fall back to a fixed default when neither holds a switch value. Each setter passes through
 * one shared template, which edits the working copy and sends it to the platform. The entry itself
 * changes only when the platform pushes the update back.
 */
#include <libvsrclient/entity/SwitchEntity.h>

#include <libvsrclient/SwitchEntry.h>

#include <QStringList>

namespace VsrClient
{

namespace
{

// Only this exact spelling turns on the VLAN and mirror marks.
const QString OpenVSwitch = QStringLiteral("openVSwitch");

// The label of free plug `plug` named `name` on a switch whose VLAN table
// is `vlans` and whose mirror port is `mirrorPort`.
QString openVSwitchLabel(int plug, const QString& name, const Vsr::VlanMap& vlans, int mirrorPort)
{
    // Each mark brings its own leading and trailing space. Plug 3 named "eth3", tagged in VLANs 10
    // and 20, untagged in 5 and also the mirror port, gives "eth3 [T 10,20]  [U 5]  [M] ". A port
    // mode other than TAGGED counts as untagged, and a VLAN that does not list the plug adds
    // nothing.
    QStringList tagged;
    QStringList untagged;
    for (auto vlan = vlans.constBegin(); vlan != vlans.constEnd(); ++vlan) {
        const auto port = vlan.value().ports.constFind(plug);
        if (port == vlan.value().ports.constEnd())
            continue;
        (port.value() == Vsr::TAGGED ? tagged : untagged).append(QString::number(vlan.key()));
    }
    QString label = name;
    if (!tagged.isEmpty())
        label += QStringLiteral(" [T %1] ").arg(tagged.join(QLatin1Char(',')));
    if (!untagged.isEmpty())
        label += QStringLiteral(" [U %1] ").arg(untagged.join(QLatin1Char(',')));
    if (plug == mirrorPort)
        label += QStringLiteral(" [M] ");
    return label;
}

} // namespace

SwitchEntityPrivate::SwitchEntityPrivate() = default;

SwitchEntityPrivate::~SwitchEntityPrivate() = default;

SwitchEntity::SwitchEntity(QObject* parent)
    : Entity(*new SwitchEntityPrivate, parent)
{
}

SwitchEntity::~SwitchEntity() = default;

QMap<int, QString> SwitchEntity::availablePlugLabels() const
{
    const SwitchEntry* const current = currentSwitchEntry();
    // The value pointer is tested before the type is read; without a switch value, or for another
    // type, the base labels are used unmarked.
    if (!current || !current->switchEntryPtr() || current->switchType() != OpenVSwitch)
        return Entity::availablePlugLabels();
    const Vsr::VlanMap vlans = current->vlans();
    const int mirror = current->mirrorPort();
    QMap<int, QString> labels;
    const QMap<int, Vsr::Plug> free = availablePlugs();
    for (auto plug = free.constBegin(); plug != free.constEnd(); ++plug)
        labels.insert(plug.key(), openVSwitchLabel(plug.key(), plug.value().name, vlans, mirror));
    return labels;
}

void SwitchEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    if (!d_ptr->proxy)
        return;
    d_ptr->proxy->begin_startCapture(options, this, &SwitchEntity::_createCaptureJobSlot, this,
                                     &SwitchEntity::_createCaptureJobFailedSlot);
}

SwitchEntry* SwitchEntity::switchEntry() const
{
    // Null when there is no entry or when it is not a SwitchEntry, so callers must check.
    return qobject_cast<SwitchEntry*>(entry());
}

SwitchEntry* SwitchEntity::currentSwitchEntry() const
{
    return qobject_cast<SwitchEntry*>(currentEntry());
}

SwitchEntry* SwitchEntity::editableSwitchEntry()
{
    // Creates the working copy on first use, unlike the two getters above, so it should not be
    // called merely to read.
    return qobject_cast<SwitchEntry*>(editableEntry());
}

QString SwitchEntity::switchType() const
{
    const SwitchEntry* const e = currentSwitchEntry();
    // An entry can exist without a switch value, so both are tested here and in the getters below.
    return e && e->switchEntryPtr() ? e->switchType() : QString();
}

int SwitchEntity::portCount() const
{
    const SwitchEntry* const e = currentSwitchEntry();
    return e && e->switchEntryPtr() ? e->portCount() : 0;
}

bool SwitchEntity::useAsHub() const
{
    const SwitchEntry* const e = currentSwitchEntry();
    return e && e->switchEntryPtr() ? e->useAsHub() : false;
}

bool SwitchEntity::stpEnabled() const
{
    const SwitchEntry* const e = currentSwitchEntry();
    return e && e->switchEntryPtr() ? e->stpEnabled() : false;
}

int SwitchEntity::mirrorPort() const
{
    const SwitchEntry* const e = currentSwitchEntry();
    // With no switch value the answer is -1.
    return e && e->switchEntryPtr() ? e->mirrorPort() : -1;
}

// Shared body of the setters: `change` is a SwitchEntry member that returns whether it altered the
// copy, and only then is anything sent. With 8 ports, asking for 8 returns at once, while asking
// for 16 edits the copy and sends it.
template <typename Value, typename Change>
void SwitchEntity::_change(const Value& current, const Value& value, Change change)
{
    // Tested before the working copy is requested, so an unchanged value or a missing switch entry
    // does not create one.
    if (value == current || !currentSwitchEntry())
        return;
    SwitchEntry* const copy = editableSwitchEntry();
    if (!copy || !copy->switchEntryPtr())
        return;
    // The whole copy is sent, so other edits already made in it go along with this one.
    if ((copy->*change)(value))
        updateEntry(copy);
}

void SwitchEntity::setSwitchType(QString switchType)
{
    // The parameter hides the getter of the same name, hence the explicit this; the setters below
    // do likewise.
    _change(this->switchType(), switchType, &SwitchEntry::changeSwitchType);
}

void SwitchEntity::setPortCount(int portCount)
{
    _change(this->portCount(), portCount, &SwitchEntry::changePortCount);
}

void SwitchEntity::setUseAsHub(bool useAsHub)
{
    _change(this->useAsHub(), useAsHub, &SwitchEntry::changeUseAsHub);
}

void SwitchEntity::setStpEnabled(bool stpEnabled)
{
    _change(this->stpEnabled(), stpEnabled, &SwitchEntry::changeStpEnabled);
}

void SwitchEntity::setMirrorPort(int mirrorPort)
{
    _change(this->mirrorPort(), mirrorPort, &SwitchEntry::changeMirrorPort);
}

} // namespace VsrClient
