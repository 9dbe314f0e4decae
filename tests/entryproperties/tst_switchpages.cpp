// The pages of a switch: ports, hub, STP, implementation and mirror port,
// and the VLAN table with its dialogs and the moves of ports between VLANs.
#include "EntryFixtures.h"

#include <NewVlanForm.h>
#include <PortModel.h>
#include <SwitchPage.h>
#include <VlanModel.h>
#include <VlanPage.h>
#include <VlanPopup.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// The defaults set here are what later checks count on: 16 ports, the "kernelBridge" type, no hub,
// and a VLAN table holding only VLAN 0. Change them and the expected texts and counts below change
// too.
VsrClient::SwitchEntry* newSwitch(QObject* parent)
{
    VsrClient::SwitchEntry* entry = switchEntry(parent);
    entry->setDefaultValues();
    return entry;
}

// The page gets no parent, so the returned pointer is its sole owner. The entry stays with the
// caller and must outlive the page; the tests ensure this by declaring the owner object first, as
// locals are destroyed in reverse order.
std::unique_ptr<SwitchPage> makeSwitchPage(VsrClient::SwitchEntry* entry, FieldFlags flags = 0,
                                           bool isDefined = false)
{
    return std::make_unique<SwitchPage>(entry, switchProperties(), flags, isDefined, false, nullptr);
}

// VLAN 0 holds ports 0..count-1 untagged but those listed in others.
Vsr::VlanMap vlanTable(int count, const QMap<int, QMap<int, Vsr::PortMode>>& others)
{
    Vsr::VlanMap vlans;
    Vsr::Vlan defaultVlan;
    // Starts with each port untagged in VLAN 0; the loop below then takes out those that another
    // VLAN holds untagged.
    for (int port = 0; port < count; ++port)
        defaultVlan.ports.insert(port, Vsr::UNTAGGED);
    for (auto vlan = others.cbegin(); vlan != others.cend(); ++vlan) {
        Vsr::Vlan other;
        other.id = vlan.key();
        other.ports = vlan.value();
        for (auto port = other.ports.cbegin(); port != other.ports.cend(); ++port) {
            // Only untagged membership is exclusive. With 6 ports and VLAN 5 holding port 3
            // untagged and port 4 tagged, port 3 leaves VLAN 0 while port 4 is in both, so VLAN 0
            // ends as 0, 1, 2, 4, 5.
            if (port.value() == Vsr::UNTAGGED)
                defaultVlan.ports.remove(port.key());
        }
        vlans.insert(other.id, other);
    }
    // Inserted last because the loop above is still removing ports from this local copy; inserting
    // it earlier would store the full port list.
    vlans.insert(0, defaultVlan);
    return vlans;
}

// Gives the ports as the table shows them: ascending, separated by commas, tagged ones in bold.
// One string thus checks both membership and mode, as in "3, <b>4</b>".
QString portsOf(VlanModel& model, int id)
{
    return VlanModel::portsText(model.vlan(id).ports);
}

// Builds one state per port, with the list index equal to the port number, so that a test can
// change a port by plain indexing. Ports missing from the set are None: states(6, {{3, Untagged}})
// gives None for 0, 1, 2, 4 and 5.
QList<PortState> states(int count, const QMap<int, int>& set)
{
    QList<PortState> result;
    for (int port = 0; port < count; ++port)
        result.append({port, set.value(port, PortState::None)});
    return result;
}

// Must be called before the action that opens the dialog, since that action does not return until
// the dialog closes. The zero timer fires inside the dialog's own event loop and hands the dialog
// to the callback, which has to close it. If the active modal widget is of another type, or there
// is none, the callback is not run and the timer does not fire again.
template <typename Dialog>
void whenModal(std::function<void(Dialog*)> act)
{
    // The callback is captured by copy because this function has returned by the time the timer
    // fires.
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            act(dialog);
    });
}

} // namespace

// Qt Test runs the private slots one after another, and a slot ending in _data supplies the rows
// for the slot of the same name. The class has no fields: each test builds its own entry, model or
// page, so the tests do not depend on their order.
class TestSwitchPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the plain bridge the mirror port and STP fields are locked, and the mirror list is not
    // filled with ports even though the switch has 16 of them.
    void newSwitchIsAPlainBridge()
    {
        QObject owner;
        auto page = makeSwitchPage(newSwitch(&owner));
        auto* mirror = editor<QComboBox>(page.get(), "Mirror port");
        QCOMPARE(comboItems(mirror), QStringList{"None"});
        QVERIFY(!mirror->isEnabled());
        QVERIFY(!editor<QCheckBox>(page.get(), "STP")->isEnabled());
        QCOMPARE(editor<QComboBox>(page.get(), "Implementation")->currentText(), QStringLiteral("Linux bridge"));
        QCOMPARE(editor<QSpinBox>(page.get(), "Ports")->value(), 16);
    }

    void openVSwitchMirrorPort()
    {
        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        auto page = makeSwitchPage(entry);
        auto* mirror = editor<QComboBox>(page.get(), "Mirror port");
        editor<QComboBox>(page.get(), "Implementation")->setCurrentText(QStringLiteral("Open vSwitch"));
        // "None" plus one item for each of the 16 ports, so port n sits at index n + 1.
        QCOMPARE(mirror->count(), 17);
        QCOMPARE(mirror->itemText(1), QStringLiteral("Port 0"));
        QCOMPARE(mirror->itemText(16), QStringLiteral("Port 15"));
        QCOMPARE(mirror->currentText(), QStringLiteral("None"));
        QVERIFY(mirror->isEnabled());
        QVERIFY(editor<QCheckBox>(page.get(), "STP")->isEnabled());
        // Port 0 is picked on purpose: it is a valid mirror port and must not be mistaken for
        // "None", which is stored as -1.
        mirror->setCurrentText(QStringLiteral("Port 0"));
        editor<QCheckBox>(page.get(), "STP")->setChecked(true);
        QVERIFY(page->validate());
        QCOMPARE(entry->switchType(), QStringLiteral("openVSwitch"));
        QCOMPARE(entry->mirrorPort(), 0);
        QVERIFY(entry->stpEnabled());
    }

    // The mirror port choices follow the port count and come back to the
    // stored port.
    void mirrorPortFollowsThePorts()
    {
        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        entry->setSwitchType(QStringLiteral("openVSwitch"));
        entry->setMirrorPort(3);
        auto page = makeSwitchPage(entry);
        auto* mirror = editor<QComboBox>(page.get(), "Mirror port");
        auto* ports = editor<QSpinBox>(page.get(), "Ports");
        QCOMPARE(mirror->currentText(), QStringLiteral("Port 3"));
        // Three ports are numbered 0 to 2, so the stored port 3 is no longer on offer and the
        // combo falls back to "None".
        ports->setValue(3);
        QCOMPARE(comboItems(mirror), (QStringList{"None", "Port 0", "Port 1", "Port 2"}));
        QCOMPARE(mirror->currentText(), QStringLiteral("None"));
        // With four ports, port 3 exists again. It can be selected once more because the page has
        // not been validated in between, so the fallback to "None" was never written to the entry.
        ports->setValue(4);
        QCOMPARE(mirror->currentText(), QStringLiteral("Port 3"));
        QCOMPARE(ports->maximum(), 99);
        QCOMPARE(ports->minimum(), 0);
    }

    // Starts from an Open vSwitch with a mirror port and STP set, so that turning on the hub has
    // something to override. The two settings are treated differently: the mirror port is cleared,
    // while STP is only locked.
    void hubHasNoMirror()
    {
        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        entry->setSwitchType(QStringLiteral("openVSwitch"));
        entry->setMirrorPort(3);
        entry->setStpEnabled(true);
        auto page = makeSwitchPage(entry);
        editor<QCheckBox>(page.get(), "Hub")->setChecked(true);
        auto* mirror = editor<QComboBox>(page.get(), "Mirror port");
        QCOMPARE(mirror->currentText(), QStringLiteral("None"));
        QVERIFY(!mirror->isEnabled());
        QVERIFY(!editor<QCheckBox>(page.get(), "STP")->isEnabled());
        QVERIFY(page->validate());
        // Validation writes -1, the value for no mirror port, over the stored 3.
        QCOMPARE(entry->mirrorPort(), -1);
        // The STP box is disabled for a hub, yet the stored setting survives validation.
        QVERIFY(entry->stpEnabled());
        QVERIFY(entry->useAsHub());
    }

    // The page can be locked in two independent ways, by the read-only flag or by being defined,
    // and both must give the same result.
    void lockedSwitchWritesNothing_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("isDefined");

        QTest::newRow("read-only") << int(FieldFlag::ReadOnly) << false;
        QTest::newRow("defined") << 0 << true;
    }

    // Disabled widgets still accept values set from code. The test uses this to put changes into
    // the locked fields and prove that validation itself skips them, not just that the user cannot
    // type.
    void lockedSwitchWritesNothing()
    {
        QFETCH(int, flags);
        QFETCH(bool, isDefined);

        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        auto page = makeSwitchPage(entry, flags, isDefined);
        auto* implementation = editor<QComboBox>(page.get(), "Implementation");
        QVERIFY(!implementation->isEnabled());
        implementation->setCurrentText(QStringLiteral("Open vSwitch"));
        // Choosing Open vSwitch would normally unlock the mirror port and STP; the lock on the
        // page has to win over that.
        QVERIFY(!editor<QComboBox>(page.get(), "Mirror port")->isEnabled());
        QVERIFY(!editor<QCheckBox>(page.get(), "STP")->isEnabled());
        editor<QSpinBox>(page.get(), "Ports")->setValue(4);
        editor<QCheckBox>(page.get(), "Hub")->setChecked(true);
        QVERIFY(page->validate());
        QCOMPARE(entry->switchType(), QStringLiteral("kernelBridge"));
        QCOMPARE(entry->portCount(), 16);
        QVERIFY(!entry->useAsHub());
    }

    void vlanRows()
    {
        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        VlanModel model(entry->vlans(), nullptr);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.index(0, 0).data().toInt(), 0);
        QCOMPARE(model.index(0, 1).data().toString(),
                 QStringLiteral("0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"));
        QCOMPARE(model.index(0, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Unamed VLAN (0)"));

        // The name and description contain markup characters, since both end up in a rich tooltip
        // and must be escaped there. Port 4 is marked as tagged, which the Ports column shows in
        // bold.
        VlanModel::VlanRecord named{QStringLiteral("<lab> & \"co\""), 7, QStringLiteral("a<b"), {{4, true}}};
        model.addVlan(named);
        QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Name: &lt;lab&gt; &amp; &quot;co&quot;\nDescription: a&lt;b"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("<b>4</b>"));
        QCOMPARE(model.index(1, 0).data(VlanModel::IdRole).toInt(), 7);
    }

    // The proposed id is the lowest free one counting from 1. With 0, 1 and 3 taken it is 2; with
    // an empty list it is still 1, as 0 is kept for the default VLAN.
    void newVlanIds_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("proposed");

        QTest::newRow("default only") << QList<int>{0} << 1;
        QTest::newRow("a gap") << QList<int>{0, 1, 3} << 2;
        QTest::newRow("none") << QList<int>{} << 1;
    }

    void newVlanIds()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, proposed);

        NewVlanForm form(existing, nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("Add New VLAN"));
        QCOMPARE(form.findChild<QSpinBox*>(QStringLiteral("sbID"))->value(), proposed);
        QCOMPARE(form.vlanId(), proposed);
    }

    // An id in use only turns its label red; the dialog stays open.
    void newVlanRefusesAnIdInUse()
    {
        NewVlanForm form({0, 1, 3}, nullptr);
        form.show();
        form.findChild<QSpinBox*>(QStringLiteral("sbID"))->setValue(3);
        form.findChild<QLineEdit*>(QStringLiteral("leName"))->setText(QStringLiteral("servers"));
        auto* ok = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ok->click();
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("labelID"))->styleSheet(), QStringLiteral("color:red"));
        QVERIFY(form.isVisible());
        // The highest id the field allows, so this checks the upper limit as well as recovery from
        // the refusal.
        form.findChild<QSpinBox*>(QStringLiteral("sbID"))->setValue(4093);
        ok->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.vlanId(), 4093);
        QCOMPARE(form.name(), QStringLiteral("servers"));
        QCOMPARE(form.findChild<QSpinBox*>(QStringLiteral("sbID"))->maximum(), 4093);
    }

    // A port state changed in VLAN 5, from before to after: the Ports texts
    // of VLAN 5 and VLAN 0 (switch of 6 ports; VLAN 5 starts with port 3
    // untagged and port 4 tagged).
    void portMoves_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("vlan5");
        QTest::addColumn<QString>("vlan0");

        // A port that becomes untagged in VLAN 5 leaves VLAN 0, and one that stops being untagged
        // there returns to it. Tagging port 2 therefore leaves VLAN 0 unchanged, while port 3
        // going from untagged to tagged puts it back, giving "0, 1, 2, 3, 4, 5".
        QTest::newRow("none to untagged") << 2 << int(PortState::Untagged) << "2, 3, <b>4</b>" << "0, 1, 4, 5";
        QTest::newRow("none to tagged") << 2 << int(PortState::Tagged) << "<b>2</b>, 3, <b>4</b>" << "0, 1, 2, 4, 5";
        QTest::newRow("untagged to none") << 3 << int(PortState::None) << "<b>4</b>" << "0, 1, 2, 3, 4, 5";
        QTest::newRow("untagged to tagged") << 3 << int(PortState::Tagged) << "<b>3</b>, <b>4</b>"
                                            << "0, 1, 2, 3, 4, 5";
        QTest::newRow("tagged to none") << 4 << int(PortState::None) << "3" << "0, 1, 2, 4, 5";
        QTest::newRow("tagged to untagged") << 4 << int(PortState::Untagged) << "3, 4" << "0, 1, 2, 5";
    }

    void portMoves()
    {
        QFETCH(int, port);
        QFETCH(int, after);
        QFETCH(QString, vlan5);
        QFETCH(QString, vlan0);

        VlanModel model(vlanTable(6, {{5, {{3, Vsr::UNTAGGED}, {4, Vsr::TAGGED}}}}), nullptr);
        model.setPortsNb(6);
        // Has to match the table built above, because updatePorts is given the states before and
        // after the edit to work out the move.
        const QList<PortState> before = states(6, {{3, PortState::Untagged}, {4, PortState::Tagged}});
        QList<PortState> edited = before;
        edited[port].state = after;
        model.updatePorts(before, edited, 5);
        QCOMPARE(portsOf(model, 5), vlan5);
        QCOMPARE(portsOf(model, 0), vlan0);

        // And the table the switch accepts.
        QObject owner;
        // The port count is set to 6 before the table is stored, so that the entry and the table
        // describe the same ports. The test takes a return value of 1 as a refusal.
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        entry->setPortCount(6);
        QVERIFY(entry->setVlans(model.toVlanMap()) != 1);
    }

    // Ports 1 and 3 were untagged in VLAN 5 and go back to VLAN 0 when it is removed. Port 4 was
    // only tagged, so it was in VLAN 0 all along and must not appear twice. Removing an unknown
    // id, 42 here, changes nothing.
    void removingAVlan()
    {
        VlanModel model(vlanTable(6, {{5, {{3, Vsr::UNTAGGED}, {1, Vsr::UNTAGGED}, {4, Vsr::TAGGED}}}}), nullptr);
        QCOMPARE(portsOf(model, 0), QStringLiteral("0, 2, 4, 5"));
        model.removeVlan(5);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(portsOf(model, 0), QStringLiteral("0, 1, 2, 3, 4, 5"));
        model.removeVlan(42);
        QCOMPARE(model.rowCount(), 1);
    }

    void portModel()
    {
        PortModel defaultVlan(4, 0, nullptr);
        // Port 1 is listed twice, tagged and then untagged, and is expected to come out as
        // untagged. Port 2 is not listed and shows as None, even in VLAN 0.
        defaultVlan.setVlan({QString(), 0, QString(), {{0, false}, {1, true}, {1, false}}});
        QCOMPARE(defaultVlan.index(1, 1).data().toString(), QStringLiteral("Untagged"));
        // In VLAN 0 a port cannot be set to None: setData still returns true, but the state stays
        // Untagged. An empty text is handled the same way.
        QVERIFY(defaultVlan.setData(defaultVlan.index(0, 1), QStringLiteral("None")));
        QCOMPARE(defaultVlan.states().at(0).state, int(PortState::Untagged));
        QVERIFY(defaultVlan.setData(defaultVlan.index(0, 1), QString()));
        QCOMPARE(defaultVlan.states().at(0).state, int(PortState::Untagged));
        QCOMPARE(defaultVlan.index(2, 1).data().toString(), QStringLiteral("None"));
        QCOMPARE(defaultVlan.headerData(1, Qt::Horizontal).toString(), QStringLiteral("State"));

        PortModel other(4, 5, nullptr);
        // Port 9 does not exist in a model of 4 ports; it must not disturb the ports that do.
        // Outside VLAN 0, setting None is accepted.
        other.setVlan({QString(), 5, QString(), {{2, true}, {9, false}}});
        QCOMPARE(other.states().at(2).state, int(PortState::Tagged));
        QVERIFY(other.setData(other.index(2, 1), QStringLiteral("None")));
        QCOMPARE(other.states().at(2).state, int(PortState::None));
    }

    // The popup's combos change the edited states only; VLAN 0 cannot give
    // a port up.
    void vlanPopup()
    {
        VlanRecord vlan{QStringLiteral("dmz"), 5, QString(), {{1, true}}};
        VlanPopup popup(vlan, 4, nullptr);
        auto* table = popup.findChild<QTableView*>(QStringLiteral("tableViewPorts"));
        // Rows are ports and column 1 holds the state, edited by a combo placed on the cell. Port
        // 2 is not in the VLAN, so it starts as None.
        auto* combo = qobject_cast<QComboBox*>(table->indexWidget(table->model()->index(2, 1)));
        QVERIFY(combo);
        QCOMPARE(comboItems(combo), (QStringList{"None", "Untagged", "Tagged"}));
        QCOMPARE(qobject_cast<QComboBox*>(table->indexWidget(table->model()->index(1, 1)))->currentText(),
                 QStringLiteral("Tagged"));
        combo->setCurrentText(QStringLiteral("Tagged"));
        QCOMPARE(table->model()->index(2, 1).data().toString(), QStringLiteral("Tagged"));
        // The popup keeps the edited states apart from the initial ones. Together they form the
        // before and after lists that VlanModel::updatePorts takes.
        QCOMPARE(popup.portStates().at(2).state, int(PortState::Tagged));
        QCOMPARE(popup.initialStates().at(2).state, int(PortState::None));
        popup.findChild<QLineEdit*>(QStringLiteral("leName"))->setText(QStringLiteral("servers"));
        popup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(popup.name(), QStringLiteral("servers"));

        VlanPopup defaultPopup({QString(), 0, QString(), {{0, false}}}, 2, nullptr);
        auto* defaultTable = defaultPopup.findChild<QTableView*>();
        QCOMPARE(comboItems(qobject_cast<QComboBox*>(defaultTable->indexWidget(defaultTable->model()->index(0, 1)))),
                 (QStringList{"Untagged", "Tagged"}));
    }

    // Through the page: add a VLAN, give it a port, delete VLAN 0 (refused
    // silently), then write the table.
    void vlanPage()
    {
        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        // Set before the page is built, as the page takes its table from the entry; VLAN 0 then
        // holds ports 0 to 3.
        entry->setPortCount(4);
        VlanPage page(entry, nullptr, 0, false, false, nullptr);
        page.show();
        QPushButton* add = page.findChild<QPushButton*>();
        QCOMPARE(add->text(), QStringLiteral("Add a new VLAN"));
        whenModal<NewVlanForm>([](NewVlanForm* form) {
            form->findChild<QLineEdit*>(QStringLiteral("leName"))->setText(QStringLiteral("dmz"));
            form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // Blocks until the callback queued above has accepted the form. The form proposes id 1,
        // the lowest free one, which is why the new VLAN is looked up under 1.
        add->click();
        VlanModel* model = page.vlanModel();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->vlan(1).name, QStringLiteral("dmz"));

        whenModal<VlanPopup>([](VlanPopup* popup) {
            auto* table = popup->findChild<QTableView*>();
            qobject_cast<QComboBox*>(table->indexWidget(table->model()->index(2, 1)))->setCurrentText("Untagged");
            popup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // Emitting the table's signal stands in for a real double click. Row 1 is the new VLAN,
        // and making port 2 untagged in its popup moves that port out of VLAN 0.
        Q_EMIT page.vlanTable()->doubleClicked(model->index(1, 0));
        QCOMPARE(portsOf(*model, 1), QStringLiteral("2"));
        QCOMPARE(portsOf(*model, 0), QStringLiteral("0, 1, 3"));

        // Column 3 is the delete cell. No callback is queued because VLAN 0 must not even bring up
        // the confirmation.
        Q_EMIT page.vlanTable()->clicked(model->index(0, 3));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(model->rowCount(), 2);

        // Until here the changes live only in the model; validation copies them to the entry.
        QVERIFY(page.validate());
        const Vsr::VlanMap stored = entry->vlans();
        QCOMPARE(stored.keys(), (QList<int>{0, 1}));
        QCOMPARE(stored.value(1).name, QStringLiteral("dmz"));
        QCOMPARE(stored.value(1).ports.keys(), QList<int>{2});

        // Deleting VLAN 1 after confirming gives its port back.
        whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        Q_EMIT page.vlanTable()->clicked(model->index(1, 3));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(portsOf(*model, 0), QStringLiteral("0, 1, 2, 3"));
    }

    void lockedVlanPage_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("isDefined");

        QTest::newRow("read-only") << int(FieldFlag::ReadOnly) << false;
        QTest::newRow("defined") << 0 << true;
    }

    // A double click must not open the popup on a locked page. The VLAN is then added straight to
    // the model, past the disabled widgets, to show that validation succeeds without writing it:
    // the entry still has VLAN 0 alone.
    void lockedVlanPage()
    {
        QFETCH(int, flags);
        QFETCH(bool, isDefined);

        QObject owner;
        VsrClient::SwitchEntry* entry = newSwitch(&owner);
        VlanPage page(entry, nullptr, flags, isDefined, false, nullptr);
        QVERIFY(!page.findChild<QPushButton*>()->isEnabled());
        Q_EMIT page.vlanTable()->doubleClicked(page.vlanModel()->index(0, 0));
        QVERIFY(!QApplication::activeModalWidget());
        page.vlanModel()->addVlan({QString(), 9, QString(), {}});
        QVERIFY(page.validate());
        QCOMPARE(entry->vlans().keys(), QList<int>{0});
    }
};

// Creates the QApplication that the widgets need before running the tests. The moc file is
// included after the class because Q_OBJECT is used in a source file, and the generated code needs
// the full class definition.
QTEST_MAIN(TestSwitchPages)
#include "tst_switchpages.moc"
