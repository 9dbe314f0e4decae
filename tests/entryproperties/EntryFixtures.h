// Catalog items of every kind for the property page tests, made from Slice
// data without a session, and a few lookups into built pages.
#pragma once

#include <libvsrclient/DiodeEntry.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/HybridNetcardEntry.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyGateEntry.h>
#include <libvsrclient/WifiAPEntry.h>
#include <libvsrclient/WireEntry.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTextEdit>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace EntryFixtures
{

// Builds catalog items around freshly allocated Slice data and finds widgets in built pages by the
// label text a user sees. A builder allocates the data object, fills it through name() (the folder
// sets its name directly), and wraps it in a client entry parented to the caller's object, which
// then deletes it. For the lookups, labelNamed() finds a caption and editor() follows its buddy to
// the field, while rowLabel() goes from a field back to its caption through the form layout. The
// functions keep no state between calls.
template <typename Data>
void name(const Data& data, const QString& text)
{
    data->name = text;
    // Items built here share this one uuid, so it cannot tell two of them apart.
    data->uuid = QStringLiteral("0b9a2f38-5a35-4d5c-9a57-bb1f0e2a1c01");
    // The name becomes part of the path: "web" gives "local:entities/web", which the destination
    // tests compare against.
    data->path = QStringLiteral("local:entities/") + text;
}

// Only name, uuid, path and type are filled in, and the type may be empty. A test that needs the
// other values calls setDefaultValues() itself.
inline VsrClient::DomainEntry* domain(const QString& type, QObject* parent)
{
    Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
    name(data, QStringLiteral("web"));
    data->domainType = type;
    return new VsrClient::DomainEntry(data, parent);
}

inline VsrClient::SwitchEntry* switchEntry(QObject* parent)
{
    Vsr::SwitchEntryPtr data = new Vsr::SwitchEntry;
    name(data, QStringLiteral("core"));
    return new VsrClient::SwitchEntry(data, parent);
}

inline VsrClient::WifiAPEntry* wifiAP(QObject* parent)
{
    Vsr::WifiAPEntryPtr data = new Vsr::WifiAPEntry;
    name(data, QStringLiteral("hotspot"));
    auto* entry = new VsrClient::WifiAPEntry(data, parent);
    // Unlike the other builders, this one applies the defaults. The Wi-Fi tests count on them, for
    // instance on WPA2 as the authentication type.
    entry->setDefaultValues();
    return entry;
}

inline VsrClient::WireEntry* wire(QObject* parent)
{
    Vsr::WireEntryPtr data = new Vsr::WireEntry;
    name(data, QStringLiteral("link"));
    return new VsrClient::WireEntry(data, parent);
}

inline VsrClient::TopologyGateEntry* gate(QObject* parent)
{
    Vsr::TopologyGateEntryPtr data = new Vsr::TopologyGateEntry;
    name(data, QStringLiteral("gate"));
    // A network that is not empty lets a test see that a refused edit leaves the old value in
    // place.
    data->network = QStringLiteral("lab-net");
    return new VsrClient::TopologyGateEntry(data, parent);
}

inline VsrClient::HybridNetcardEntry* hybrid(QObject* parent)
{
    Vsr::HybridNetcardEntryPtr data = new Vsr::HybridNetcardEntry;
    name(data, QStringLiteral("uplink"));
    return new VsrClient::HybridNetcardEntry(data, parent);
}

inline VsrClient::DiodeEntry* diode(QObject* parent)
{
    Vsr::DiodeEntryPtr data = new Vsr::DiodeEntry;
    name(data, QStringLiteral("diode"));
    return new VsrClient::DiodeEntry(data, parent);
}

inline VsrClient::TopologyEntry* topology(QObject* parent)
{
    Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
    name(data, QStringLiteral("Web lab"));
    return new VsrClient::TopologyEntry(data, QPixmap(), parent);
}

inline VsrClient::FolderEntry* folder(QObject* parent)
{
    // The folder does not go through name(), so no uuid or path is assigned here.
    Vsr::FolderPtr data = new Vsr::Folder;
    data->name = QStringLiteral("labs");
    return new VsrClient::FolderEntry(data, parent);
}

// The result is typed as the base pointer, so the domain fields can be read only after a downcast.
inline Vsr::EntryPropertiesPtr domainProperties()
{
    Vsr::DomainEntryPropertiesPtr properties = new Vsr::DomainEntryProperties;
    properties->architectures = QStringList{QStringLiteral("x86_64"), QStringLiteral("i686")};
    properties->keyboardLayouts = QStringList{QStringLiteral("fr"), QStringLiteral("de")};
    properties->videoCards = QStringList{QStringLiteral("qxl"), QStringLiteral("vga")};
    properties->diskBuses = QStringList{QStringLiteral("sata"), QStringLiteral("ide")};
    properties->cdromBuses = QStringList{QStringLiteral("sata"), QStringLiteral("ide")};
    properties->usbControllerVersions = QStringList{QStringLiteral("USB 2")};
    properties->maxCdroms = 4;
    properties->maxNetcards = 8;
    properties->maxConsoles = 4;
    properties->netcardModels = QStringList{QStringLiteral("virtio"), QStringLiteral("e1000")};
    properties->netcardTypes = QStringList{QStringLiteral("bridge"), QStringLiteral("user")};
    return properties;
}

inline Vsr::EntryPropertiesPtr switchProperties()
{
    Vsr::SwitchEntryPropertiesPtr properties = new Vsr::SwitchEntryProperties;
    // The first argument is the key, the second the readable text that belongs to it.
    properties->implementations.insert(QStringLiteral("kernelBridge"), QStringLiteral("Linux bridge"));
    properties->implementations.insert(QStringLiteral("openVSwitch"), QStringLiteral("Open vSwitch"));
    return properties;
}

// The label of the form row whose field is (or holds) editor.
inline QLabel* rowLabel(QWidget* page, QWidget* editor)
{
    // All forms below the page are searched, nested ones included. The matching row must have a
    // label, since its widget is read directly.
    for (QFormLayout* form : page->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row may lack a field item, and widget() is null when the field is a layout;
            // neither matches a real editor.
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (field && field->widget() == editor)
                return qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        }
    }
    return nullptr;
}

// The label texts of the page's form, top to bottom (rows without a label
// give an empty text).
inline QStringList rowLabels(QWidget* page)
{
    QStringList labels;
    // Only the page's own top layout is read. If that is not a form, the loop does not run and the
    // list is empty.
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    for (int row = 0; form && row < form->rowCount(); ++row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        labels << (label ? label->text() : QString());
    }
    return labels;
}

// The first child label showing exactly text.
inline QLabel* labelNamed(QWidget* page, const QString& text)
{
    // The search is recursive and includes hidden labels. The comparison is exact, so the trailing
    // colon and space of "Short name: " count.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Compares the whole style sheet text, so a change of colour or spacing in the pages must be
// repeated here. A missing label counts as not refused.
inline bool isRefused(QLabel* label)
{
    return label && label->styleSheet() == QLatin1String("color: darkred;");
}

// The editor whose label reads label.
template <typename Editor>
Editor* editor(QWidget* page, const QString& label)
{
    // Null comes back when the label is missing, has no buddy, or its buddy is of another class.
    // Tests that use the result at once therefore depend on the exact label text.
    QLabel* found = labelNamed(page, label);
    return found ? qobject_cast<Editor*>(found->buddy()) : nullptr;
}

// Whether the editor lets the user change its value.
inline bool isEditable(QWidget* editor)
{
    // Line edits, spin boxes and text edits are judged by their read-only flag alone, because a
    // read-only widget still reports itself as enabled.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return !line->isReadOnly();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        return !spin->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(editor))
        return !text->isReadOnly();
    // Combo boxes and check boxes have no read-only flag of this kind, so for them locked means
    // disabled.
    return editor->isEnabled();
}

inline QStringList comboItems(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace EntryFixtures
