// The pages every item shares and the small pages of wires, gates, hybrid
// cards, topologies and Wi-Fi access points: their rows per kind, what they
// write back, what they refuse, and how they lock.
#include "EntryFixtures.h"

#include <DetailsPage.h>
#include <GeneralPage.h>
#include <HybridNetcardPage.h>
#include <TopologyGatePage.h>
#include <TopologyPage.h>
#include <VesloraPage.h>
#include <WifiAPPage.h>
#include <WirePage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// Drives property pages one at a time on items from the fixtures, without a dialog or a session. A
// test creates an item under an owner on the stack, builds the page with makePage(), reads or
// changes widgets found by their label, and then calls validate(). That call both judges the
// values and writes them to the item, so the item is inspected after it. The defaults of
// makePage() are those of the "properties" rows below: no lock flags, not defined, not being
// created. The owner is declared before the page, so the page is destroyed while its item still
// exists.
template <typename P>
std::unique_ptr<P> makePage(VsrClient::CatalogItem* item, FieldFlags flags = 0, bool isDefined = false,
                            bool creating = false)
{
    return std::make_unique<P>(item, nullptr, flags, isDefined, creating, nullptr);
}

} // namespace

// There is no init or cleanup slot: each test builds its own owner, items and pages, so tests do
// not depend on their order. A slot ending in _data supplies the rows for the slot it is named
// after, which runs once per row.
class TestCommonPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generalRows()
    {
        QObject owner;
        auto folderPage = makePage<GeneralPage>(folder(&owner));
        // A folder has no destination row, while the entry below does. The extra parentheses keep
        // the macro from splitting the braced list at its commas.
        QCOMPARE(rowLabels(folderPage.get()), (QStringList{"Short name: ", "Long name: ", "Description: ", "Tags: "}));
        auto entryPage = makePage<GeneralPage>(domain(QStringLiteral("kvm"), &owner));
        QCOMPARE(rowLabels(entryPage.get()),
                 (QStringList{"Short name: ", "Long name: ", "Description: ", "Tags: ", "Destination Catalog: "}));
    }

    // Names, description and tags go back as typed; a description that
    // looks like markup is kept character for character.
    void generalWritesBack()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &owner);
        // Tags, an ampersand, quotes, a line break and leading spaces would each suffer if the
        // text passed through HTML on the way in or out.
        const QString description = QStringLiteral("<b>web</b> & \"front\"\n  second line");
        entry->setDescription(description);
        auto page = makePage<GeneralPage>(entry);
        auto* text = page->findChild<QTextEdit*>();
        QCOMPARE(text->toPlainText(), description);
        // Validating before any edit proves the plain round trip: opening and applying must not
        // alter the description.
        QVERIFY(page->validate());
        QCOMPARE(entry->description(), description);

        editor<QLineEdit>(page.get(), "Short name: ")->setText(QStringLiteral("web-2"));
        editor<QLineEdit>(page.get(), "Long name: ")->setText(QStringLiteral("Web server"));
        // The tags are split at the commas, trimmed, and empty ones dropped: "front,lab ,, dmz"
        // becomes front, lab and dmz, joined again as "front, lab, dmz".
        editor<QLineEdit>(page.get(), "Tags: ")->setText(QStringLiteral("front,lab ,, dmz"));
        text->setPlainText(QStringLiteral("changed"));
        QVERIFY(page->validate());
        QCOMPARE(entry->name(), QStringLiteral("web-2"));
        // Mind the naming: the entry's shortName() holds what the page calls "Long name", while
        // name() holds "Short name".
        QCOMPARE(entry->shortName(), QStringLiteral("Web server"));
        QCOMPARE(entry->description(), QStringLiteral("changed"));
        QCOMPARE(entry->tagsString(), QStringLiteral("front, lab, dmz"));
    }

    // Validation is not all or nothing. The refused name keeps its old value, yet the tags typed
    // beside it are still written although validate() returns false.
    void generalRefusesAnEmptyName()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &owner);
        auto page = makePage<GeneralPage>(entry);
        editor<QLineEdit>(page.get(), "Short name: ")->setText(QString());
        editor<QLineEdit>(page.get(), "Tags: ")->setText(QStringLiteral("kept"));
        QVERIFY(!page->validate());
        QVERIFY(isRefused(labelNamed(page.get(), "Short name: ")));
        QCOMPARE(entry->name(), QStringLiteral("web"));
        QCOMPARE(entry->tagsString(), QStringLiteral("kept"));
    }

    // The destination catalog is chosen only when an entry is created: in
    // the properties dialog it is locked and the path is never written.
    void generalDestination_data()
    {
        QTest::addColumn<bool>("isDefined");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<bool>("namesEditable");
        QTest::addColumn<bool>("destinationEditable");
        QTest::addColumn<QString>("path");

        QTest::newRow("properties") << false << false << true << false << "local:entities/web";
        QTest::newRow("properties, defined") << true << false << true << false << "local:entities/web";
        // While creating, validate() replaces the path by the catalog chosen in the combo box, so
        // "local:entities/web" becomes "local". In the two rows above, the path stays as it was.
        QTest::newRow("creation") << false << true << true << true << "local";
    }

    void generalDestination()
    {
        QFETCH(bool, isDefined);
        QFETCH(bool, creating);
        QFETCH(bool, namesEditable);
        QFETCH(bool, destinationEditable);
        QFETCH(QString, path);

        QObject owner;
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &owner);
        auto page = makePage<GeneralPage>(entry, 0, isDefined, creating);
        // The buddy is taken as a plain widget, since isEditable() works out the class by itself.
        for (const char* label : {"Short name: ", "Long name: ", "Tags: "})
            QCOMPARE(isEditable(labelNamed(page.get(), label)->buddy()), namesEditable);
        QCOMPARE(isEditable(page->findChild<QTextEdit*>()), namesEditable);
        auto* destination = editor<QComboBox>(page.get(), "Destination Catalog: ");
        QCOMPARE(isEditable(destination), destinationEditable);
        // Without a session no storage is offered; the entry's own stays shown.
        QCOMPARE(destination->currentText(), QStringLiteral("local"));
        QVERIFY(page->validate());
        QCOMPARE(entry->path(), path);
    }

    void detailsRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("domain") << "domain"
                                << QStringList{"Name", "Type", "Arch", "UUID", "Path", "Created", "Last modified",
                                               "Template"};
        QTest::newRow("switch") << "switch"
                                << QStringList{"Name", "Use as hub", "Spanning Tree Protocol", "UUID", "Path",
                                               "Created", "Last modified", "Template"};
        // The expected rows of the wire and the topology have no Template, unlike those of the
        // domain and the switch.
        QTest::newRow("entry in use") << "in use"
                                      << QStringList{"Name", "UUID", "Path", "Created", "Last modified"};
        QTest::newRow("topology") << "topology"
                                  << QStringList{"Name", "UUID", "Path", "Created", "Last modified"};
    }

    void detailsRows()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, labels);

        QObject owner;
        VsrClient::CatalogItem* item = nullptr;
        if (kind == QLatin1String("domain")) {
            auto* entry = domain(QStringLiteral("kvm"), &owner);
            entry->setArch(QStringLiteral("x86_64"));
            item = entry;
        } else if (kind == QLatin1String("switch")) {
            auto* entry = switchEntry(&owner);
            entry->setDefaultValues();
            // Turning this on gives the two switch values different texts, "No" and "Enabled", so
            // that each can be looked up by its text below.
            entry->setStpEnabled(true);
            item = entry;
        } else if (kind == QLatin1String("in use")) {
            auto* entry = wire(&owner);
            entry->setEntityStatus(3);
            item = entry;
        } else {
            item = topology(&owner);
        }
        auto page = makePage<DetailsPage>(item);
        QCOMPARE(rowLabels(page.get()), labels);
        if (kind == QLatin1String("switch")) {
            // The label list above shows only that the captions exist. This goes from a value back
            // to its caption and so proves that the two stand in the same row.
            QCOMPARE(rowLabel(page.get(), labelNamed(page.get(), "No")), labelNamed(page.get(), "Use as hub"));
            QCOMPARE(rowLabel(page.get(), labelNamed(page.get(), "Enabled")),
                     labelNamed(page.get(), "Spanning Tree Protocol"));
        }
    }

    // Values from the platform are shown as plain text; the Template flag
    // is the page's one editable value.
    void detailsValues()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &owner);
        // The name looks like markup, which a label left on automatic format would render as
        // italics.
        entry->setName(QStringLiteral("<i>web</i>"));
        auto page = makePage<DetailsPage>(entry);
        QLabel* name = labelNamed(page.get(), "<i>web</i>");
        QVERIFY(name);
        // Finding the label is not enough, because text() returns the raw string in either format.
        // The format itself has to be checked.
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QVERIFY(labelNamed(page.get(), entry->uuid())->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(labelNamed(page.get(), "kvm"));
        auto* templateBox = editor<QCheckBox>(page.get(), "Template");
        templateBox->setChecked(true);
        // Ticking the box changes only the widget; the entry takes the flag over in validate().
        QVERIFY(page->validate());
        QVERIFY(entry->isTemplate());
    }

    void vesloraRows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("rows");

        const QStringList all{"Shared folder", "Immutable", "Serial port for action manager", "Template", "Node key",
                              "Hypervisor type"};
        QTest::newRow("kvm") << "kvm" << all;
        QTest::newRow("qemu") << "qemu" << all;
        // Compared with kvm, lxc loses Immutable and Hypervisor type.
        QTest::newRow("lxc") << "lxc"
                             << QStringList{"Shared folder", "Serial port for action manager", "Template",
                                            "Node key"};
        QTest::newRow("vmware") << "vmware" << QStringList{"Template"};
        // An unknown type loses only the hypervisor choice and keeps the other five rows.
        QTest::newRow("other") << "xen"
                               << QStringList{"Shared folder", "Immutable", "Serial port for action manager",
                                              "Template", "Node key"};
    }

    void vesloraRows()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, rows);

        QObject owner;
        auto page = makePage<VesloraPage>(domain(type, &owner));
        QStringList shown;
        // The captions are tried in this fixed order, so the test covers which rows exist, not
        // where they stand. Since labelNamed() also finds hidden labels, a row left out must not
        // be built at all.
        for (const QString& label : QStringList{"Shared folder", "Immutable", "Serial port for action manager",
                                                "Template", "Node key", "Hypervisor type"}) {
            if (labelNamed(page.get(), label))
                shown << label;
        }
        QCOMPARE(shown, rows);
    }

    // Defined: the check boxes are locked; the hypervisor is chosen only
    // while creating.
    void vesloraLocking_data()
    {
        QTest::addColumn<bool>("isDefined");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<bool>("hypervisor");

        // Only the third row allows a choice of hypervisor; an ordinary properties page leaves the
        // boxes open but not that.
        QTest::newRow("properties") << false << false << true << false;
        QTest::newRow("defined") << true << false << false << false;
        QTest::newRow("creation") << false << true << true << true;
    }

    void vesloraLocking()
    {
        QFETCH(bool, isDefined);
        QFETCH(bool, creating);
        QFETCH(bool, boxes);
        QFETCH(bool, hypervisor);

        QObject owner;
        VsrClient::DomainEntry* entry = domain(QStringLiteral("kvm"), &owner);
        auto page = makePage<VesloraPage>(entry, 0, isDefined, creating);
        for (const char* label : {"Shared folder", "Immutable", "Serial port for action manager", "Template"})
            QCOMPARE(editor<QCheckBox>(page.get(), label)->isEnabled(), boxes);
        auto* type = editor<QComboBox>(page.get(), "Hypervisor type");
        QCOMPARE(type->isEnabled(), hypervisor);
        // The "defined" row ends here, as it only checks the locks.
        if (!boxes)
            return;
        editor<QCheckBox>(page.get(), "Immutable")->setChecked(true);
        editor<QLineEdit>(page.get(), "Node key")->setText(QStringLiteral("node-7"));
        // Code can change a combo box even when it is disabled. In the "properties" row the box is
        // locked but now reads qemu, and validate() has to leave the entry at kvm.
        type->setCurrentText(QStringLiteral("qemu"));
        QVERIFY(page->validate());
        QVERIFY(entry->isImmutable());
        QCOMPARE(entry->nodeKey(), QStringLiteral("node-7"));
        QCOMPARE(entry->domainType(), hypervisor ? QStringLiteral("qemu") : QStringLiteral("kvm"));
    }

    void wireRanges()
    {
        QObject owner;
        VsrClient::WireEntry* entry = wire(&owner);
        entry->setFromEndName(QStringLiteral("web (eth0)"));
        auto page = makePage<WirePage>(entry);
        QList<int> maxima;
        // The test relies on the order in which the boxes are found: delay, loss, duplication,
        // bandwidth and MTU, each forward before backward.
        const QList<QSpinBox*> boxes = page->findChildren<QSpinBox*>();
        QCOMPARE(boxes.size(), 10);
        for (QSpinBox* box : boxes)
            maxima << box->maximum();
        // The limits come in pairs, one per direction. For example, delay stops at 999 and
        // duplication at 99.
        QCOMPARE(maxima, (QList<int>{999, 999, 100, 100, 99, 99, 1000000, 1000000, 1500, 1500}));
        QVERIFY(labelNamed(page.get(), "web (eth0)"));
        // The name of the wire's from end belongs to the left side.
        QCOMPARE(rowLabel(page.get(), labelNamed(page.get(), "web (eth0)")), labelNamed(page.get(), "L (left)"));

        for (int i = 0; i < boxes.size(); ++i)
            boxes.at(i)->setValue(i + 1);
        QVERIFY(page->validate());
        QCOMPARE((QList<int>{entry->delayForward(), entry->delayBackward(), entry->lossForward(),
                             entry->lossBackward(), entry->duplicationForward(), entry->duplicationBackward(),
                             entry->bandwidthForward(), entry->bandwidthBackward(), entry->mtuForward(),
                             entry->mtuBackward()}),
                 (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    // A running wire stays editable; a read-only one is not, and writes
    // nothing.
    void wireLocking_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("isDefined");
        QTest::addColumn<bool>("editable");

        // Unlike the Veslora check boxes, the wire's boxes are not locked by isDefined; only the
        // read-only flag locks them.
        QTest::newRow("defined") << 0 << true << true;
        QTest::newRow("read-only") << int(FieldFlag::ReadOnly) << false << false;
    }

    void wireLocking()
    {
        QFETCH(int, flags);
        QFETCH(bool, isDefined);
        QFETCH(bool, editable);

        QObject owner;
        VsrClient::WireEntry* entry = wire(&owner);
        auto page = makePage<WirePage>(entry, flags, isDefined);
        for (QSpinBox* box : page->findChildren<QSpinBox*>()) {
            QCOMPARE(!box->isReadOnly(), editable);
            // A read-only spin box still accepts setValue() from code, so the box shows 42 in both
            // rows. The read-only page must therefore hold back the write itself: the delay stays
            // 0.
            box->setValue(42);
        }
        // A read-only page reports success although it writes nothing.
        QVERIFY(page->validate());
        QCOMPARE(entry->delayForward(), editable ? 42 : 0);
    }

    // A stored delay above the page's limit is shown refused, not written
    // back as the limit.
    void wireValueAboveLimit()
    {
        QObject owner;
        VsrClient::WireEntry* entry = wire(&owner);
        // 5000 lies above the delay limit of 999, and a spin box cuts a larger value down to its
        // maximum, so the box cannot show the stored value.
        entry->setDelayForward(5000);
        auto page = makePage<WirePage>(entry);
        // The label is marked as soon as the page is built, before validate() is called.
        QVERIFY(isRefused(labelNamed(page.get(), "Delay")));
        QVERIFY(!page->validate());
        QCOMPARE(entry->delayForward(), 5000);
        // The first box is the forward delay, as in wireRanges().
        QSpinBox* delay = page->findChildren<QSpinBox*>().first();
        // A new value within the range lifts the refusal, and 250 replaces the stored 5000.
        delay->setValue(250);
        QVERIFY(page->validate());
        QCOMPARE(entry->delayForward(), 250);
    }

    void smallPages()
    {
        QObject owner;
        VsrClient::TopologyGateEntry* gateEntry = gate(&owner);
        auto gatePage = makePage<TopologyGatePage>(gateEntry);
        // An empty network is refused, and the gate keeps the one from the fixture.
        editor<QLineEdit>(gatePage.get(), "Network")->setText(QString());
        QVERIFY(!gatePage->validate());
        QVERIFY(isRefused(labelNamed(gatePage.get(), "Network")));
        QCOMPARE(gateEntry->network(), QStringLiteral("lab-net"));

        VsrClient::HybridNetcardEntry* netcard = hybrid(&owner);
        auto hybridPage = makePage<HybridNetcardPage>(netcard);
        editor<QLineEdit>(hybridPage.get(), "Node name")->setText(QStringLiteral("node-2"));
        // The plug index is text rather than a number, so a form such as "eth0/7" comes back
        // unchanged.
        editor<QLineEdit>(hybridPage.get(), "Plug index")->setText(QStringLiteral("eth0/7"));
        QVERIFY(hybridPage->validate());
        QCOMPARE(netcard->nodeName(), QStringLiteral("node-2"));
        QCOMPARE(netcard->plugIndex(), QStringLiteral("eth0/7"));

        VsrClient::TopologyEntry* topologyEntry = topology(&owner);
        auto topologyPage = makePage<TopologyPage>(topologyEntry);
        editor<QCheckBox>(topologyPage.get(), "Persistent")->setChecked(true);
        QVERIFY(topologyPage->validate());
        QVERIFY(topologyEntry->isPersistent());

        // Read-only pages lock every field.
        auto lockedGate = makePage<TopologyGatePage>(gateEntry, FieldFlag::ReadOnly);
        QVERIFY(editor<QLineEdit>(lockedGate.get(), "Network")->isReadOnly());
        auto lockedHybrid = makePage<HybridNetcardPage>(netcard, FieldFlag::ReadOnly);
        QVERIFY(editor<QLineEdit>(lockedHybrid.get(), "Plug index")->isReadOnly());
        // No flag is set here: the topology page is locked by isDefined alone.
        auto lockedTopology = makePage<TopologyPage>(topologyEntry, 0, true);
        QVERIFY(!editor<QCheckBox>(lockedTopology.get(), "Persistent")->isEnabled());
    }

    void wifiChannels()
    {
        QObject owner;
        auto page = makePage<WifiAPPage>(wifiAP(&owner));
        auto* channel = editor<QComboBox>(page.get(), "Channel");
        QStringList expected;
        // The eleven channels lie 5 MHz apart, so channel n is at 2407 + 5n MHz: channel 6 gives
        // 2437, shown as 2.437 GHz.
        for (const char* text : {"1 : 2.412 GHz", "2 : 2.417 GHz", "3 : 2.422 GHz", "4 : 2.427 GHz", "5 : 2.432 GHz",
                                 "6 : 2.437 GHz", "7 : 2.442 GHz", "8 : 2.447 GHz", "9 : 2.452 GHz",
                                 "10 : 2.457 GHz", "11 : 2.462 GHz"})
            expected << QString::fromLatin1(text);
        QCOMPARE(comboItems(channel), expected);
        // An entry with default values opens on channel 6, not on the first item of the list.
        QCOMPARE(channel->currentText(), QStringLiteral("6 : 2.437 GHz"));
    }

    // A stored channel the list does not offer stays shown and is kept,
    // never replaced by channel 1.
    void wifiChannelOutOfRange()
    {
        QObject owner;
        VsrClient::WifiAPEntry* entry = wifiAP(&owner);
        // The address and the key are filled in so that the result of validate() turns on the
        // channel.
        entry->setMacAddress(QStringLiteral("52:54:00:12:34:56"));
        entry->setPassword(QStringLiteral("a passphrase"), false);
        // The channel is written straight into the Slice data behind the entry, without going
        // through a setter of the entry.
        Vsr::WifiAPEntryPtr::dynamicCast(entry->entryPtr())->channel = 13;
        auto page = makePage<WifiAPPage>(entry);
        auto* channel = editor<QComboBox>(page.get(), "Channel");
        // The text for the extra channel follows the same spacing: 2407 + 5 * 13 = 2472.
        QCOMPARE(channel->currentText(), QStringLiteral("13 : 2.472 GHz"));
        QVERIFY(page->validate());
        QCOMPARE(entry->channel(), 13);
        // The list starts at channel 1, so index 10 is channel 11, even with the stored channel 13
        // on offer as well.
        channel->setCurrentIndex(10);
        QVERIFY(page->validate());
        QCOMPARE(entry->channel(), 11);
    }

    void wifiKeyHint_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hexa");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("hint");

        // Without authentication the key, its label and the Hexa box are all hidden. The hint
        // stays empty because the test does not look it up in this case.
        QTest::newRow("none") << "NONE" << false << false << "";
        QTest::newRow("wep") << "WEP" << false << true << "5, 13 or 16 characters";
        QTest::newRow("wep hexa") << "WEP" << true << true << "10, 26 or 32 hexadecimal digits";
        QTest::newRow("wpa") << "WPA2" << false << true << "between 8 and 63 characters";
        QTest::newRow("wpa hexa") << "WPA12" << true << true << "64 hexadecimal digits";
    }

    void wifiKeyHint()
    {
        QFETCH(QString, type);
        QFETCH(bool, hexa);
        QFETCH(bool, visible);
        QFETCH(QString, hint);

        QObject owner;
        auto page = makePage<WifiAPPage>(wifiAP(&owner));
        // Without this, isVisible() would be false for every child, since a widget is visible only
        // when its window is shown.
        page->show();
        editor<QComboBox>(page.get(), "Authentication type")->setCurrentText(type);
        auto* hexaBox = editor<QCheckBox>(page.get(), "Hexa");
        // The box is ticked by hand while the key is empty, so the hint is tested apart from the
        // detection in wifiKeyRules().
        hexaBox->setChecked(hexa);
        auto* key = editor<QLineEdit>(page.get(), "Password");
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        QCOMPARE(key->isVisible(), visible);
        QCOMPARE(hexaBox->isVisible(), visible);
        QCOMPARE(labelNamed(page.get(), "Password")->isVisible(), visible);
        if (visible)
            QVERIFY(labelNamed(page.get(), hint)->isVisible());
    }

    // "Hexa" follows the typed key; the key is checked against the type on
    // validation.
    void wifiKeyRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hexa");
        QTest::addColumn<bool>("accepted");

        // 10 digits, 6 lower-case letters, 6 upper-case letters and 4 more digits make 26, one of
        // the WEP lengths, and cover both cases of letters.
        const QString hex26 = QStringLiteral("0123456789abcdefABCDEF0123");
        const QString hex64 = QString(QStringLiteral("0123456789abcdef")).repeated(4);
        QTest::newRow("wep, 26 hex digits") << "WEP" << hex26 << true << true;
        // The extra digit leaves Hexa ticked, but 27 is none of the lengths 10, 26 and 32, so the
        // key is refused.
        QTest::newRow("wep, 27th character") << "WEP" << hex26 + "0" << true << false;
        QTest::newRow("wep, 13 characters") << "WEP" << "thirteen-char" << false << true;
        QTest::newRow("wpa, 64 hex digits") << "WPA2" << hex64 << true << true;
        // 63 digits and a "g" make 64 characters. The "g" rules out a hexadecimal key, and 64 is
        // one more than a passphrase may have, so neither reading fits.
        QTest::newRow("wpa, 64 with a g") << "WPA2" << hex64.left(63) + "g" << false << false;
        QTest::newRow("wpa, passphrase") << "WPA1" << "a passphrase" << false << true;
        // Five characters, below the minimum of eight for a passphrase.
        QTest::newRow("wpa, too short") << "WPA12" << "short" << false << false;
    }

    void wifiKeyRules()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(bool, hexa);
        QFETCH(bool, accepted);

        QObject owner;
        VsrClient::WifiAPEntry* entry = wifiAP(&owner);
        entry->setMacAddress(QStringLiteral("52:54:00:12:34:56"));
        auto page = makePage<WifiAPPage>(entry);
        editor<QComboBox>(page.get(), "Authentication type")->setCurrentText(type);
        // The key is typed one character at a time, as a user would do it. setText() would replace
        // it in one step and does not emit textEdited().
        QTest::keyClicks(editor<QLineEdit>(page.get(), "Password"), key);
        QCOMPARE(editor<QCheckBox>(page.get(), "Hexa")->isChecked(), hexa);
        QCOMPARE(page->validate(), accepted);
        QCOMPARE(isRefused(labelNamed(page.get(), "Password")), !accepted);
        // A refused key is not written, so the entry keeps the empty one it started with.
        QCOMPARE(entry->password(), accepted ? key : QString());
        // The type is written in each row, even when the key beside it is refused.
        QCOMPARE(entry->authenticationType(), type);
    }

    // A stored 64-digit WPA key opens as hexadecimal and applies unchanged.
    void wifiStoredHexadecimalKey()
    {
        QObject owner;
        VsrClient::WifiAPEntry* entry = wifiAP(&owner);
        entry->setMacAddress(QStringLiteral("52:54:00:12:34:56"));
        const QString key = QString(QStringLiteral("fedcba9876543210")).repeated(4);
        // A result of 0 means that the key was accepted. The second argument marks it as
        // hexadecimal.
        QCOMPARE(entry->setPassword(key, true), 0);
        auto page = makePage<WifiAPPage>(entry);
        // Hexa has to be set when the page opens. Read as a passphrase, the 64 characters would
        // exceed the limit of 63 and an untouched page would be refused.
        QVERIFY(editor<QCheckBox>(page.get(), "Hexa")->isChecked());
        QVERIFY(page->validate());
        QCOMPARE(entry->password(), key);
    }

    // Choosing no authentication clears the key.
    void wifiNoneClearsTheKey()
    {
        QObject owner;
        VsrClient::WifiAPEntry* entry = wifiAP(&owner);
        entry->setMacAddress(QStringLiteral("52:54:00:12:34:56"));
        // A key is stored first, so that its removal can be seen.
        QCOMPARE(entry->setPassword(QStringLiteral("a passphrase"), false), 0);
        auto page = makePage<WifiAPPage>(entry);
        editor<QComboBox>(page.get(), "Authentication type")->setCurrentText(QStringLiteral("NONE"));
        QVERIFY(page->validate());
        QCOMPARE(entry->authenticationType(), QStringLiteral("NONE"));
        // QString compares null and empty strings as equal, so either form of a cleared key
        // passes.
        QCOMPARE(entry->password(), QString());
    }

    void wifiSsid_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("plain") << "lab" << true;
        QTest::newRow("empty") << "" << true;
        // 32 characters is the longest SSID accepted; the next row goes one beyond it.
        QTest::newRow("32 characters") << QString(32, QLatin1Char('s')) << true;
        QTest::newRow("33 characters") << QString(33, QLatin1Char('s')) << false;
        // Only a "#" in first place is tried here; the plus and the tab below stand in the middle.
        QTest::newRow("leading #") << "#lab" << false;
        QTest::newRow("plus") << "a+b" << false;
        QTest::newRow("tab") << "a\tb" << false;
    }

    void wifiSsid()
    {
        QFETCH(QString, ssid);
        QFETCH(bool, accepted);

        QObject owner;
        VsrClient::WifiAPEntry* entry = wifiAP(&owner);
        entry->setMacAddress(QStringLiteral("52:54:00:12:34:56"));
        // An old value that differs from every row shows whether a refused SSID was held back.
        entry->setSsid(QStringLiteral("before"));
        auto page = makePage<WifiAPPage>(entry);
        editor<QLineEdit>(page.get(), "SSID")->setText(ssid);
        // Twelve characters are a valid passphrase under the default WPA2, which leaves the SSID
        // to decide the result.
        editor<QLineEdit>(page.get(), "Password")->setText(QStringLiteral("a passphrase"));
        QCOMPARE(page->validate(), accepted);
        QCOMPARE(isRefused(labelNamed(page.get(), "SSID")), !accepted);
        QCOMPARE(entry->ssid(), accepted ? ssid : QStringLiteral("before"));
    }

    // Read-only: every field, the MAC address included, is locked and
    // nothing is written, not even an address the editor cannot show.
    void wifiReadOnly()
    {
        // No MAC address is set here, unlike in the validating tests above: the empty address must
        // neither make validate() fail nor be replaced.
        QObject owner;
        VsrClient::WifiAPEntry* entry = wifiAP(&owner);
        auto page = makePage<WifiAPPage>(entry, FieldFlag::ReadOnly);
        // The search is recursive, so line edits inside compound widgets are covered too.
        for (QLineEdit* line : page->findChildren<QLineEdit*>())
            QVERIFY(line->isReadOnly());
        // Combo boxes, and the check boxes after them, show their lock by being disabled rather
        // than read-only.
        for (QComboBox* combo : page->findChildren<QComboBox*>())
            QVERIFY(!combo->isEnabled());
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            QVERIFY(!box->isEnabled());
        QVERIFY(page->validate());
        QCOMPARE(entry->macAddress(), QString());
        QCOMPARE(entry->authenticationType(), QStringLiteral("WPA2"));
    }
};

// The pages are widgets and need a QApplication, which this macro creates before it runs the
// tests.
QTEST_MAIN(TestCommonPages)
#include "tst_commonpages.moc"
