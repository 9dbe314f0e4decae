// The entry classes of the entity kinds (machine, domain, switch, hybrid
// netcard, Wi-Fi access point, diode, topology gate), built on Slice objects
// made here: each setter's results (set, refused, unchanged) and what it
// leaves in the Slice object, the defaults of a new entry, the invokable
// constructors the entry factory calls, and copies that share nothing with
// their source.
#include <ClientTestSupport.h>

#include <libvsrclient/DiodeEntry.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/HybridNetcardEntry.h>
#include <libvsrclient/MachineEntry.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/TopologyGateEntry.h>
#include <libvsrclient/WifiAPEntry.h>

#include <IceUtil/Exception.h>

#include <QtTest>

#include <functional>

using namespace VsrClient;

// Builds a fresh entry at each call and hands over a raw pointer that the caller must delete;
// setters() puts it in a QScopedPointer. As std::function hides the entry class, rows of different
// kinds share one column type.
typedef std::function<EntityEntry*()> Maker;
// Runs one setter on the entry and returns its result: 0 when the value was set, 1 when it was
// refused, 2 when it equals what is stored. Refused and unchanged calls are both expected to leave
// the stored value as it was.
typedef std::function<int(EntityEntry*)> Setter;
// Looks at the entry after the setter ran and returns whether it holds what the row expects. In
// kinds_data() the same type serves to read the data, and there it may also throw.
typedef std::function<bool(EntityEntry*)> Check;
// QTest keeps table cells as QVariant, so each column type that Qt does not know needs this
// declaration before addColumn and QFETCH are instantiated with it.
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Vsr::EntityEntryPtr)
// A class of the library, as a table column.
struct Kind
{
    // Points to a static meta object, so nothing is owned here. kinds() creates entries through it
    // and compares it by address with metaObject().
    const QMetaObject* meta;
};
Q_DECLARE_METATYPE(Kind)

namespace
{


// An entry of class E around a new Slice object of class S, with the
// defaults of a new entry and then prepare run on the Slice object.
template <typename E, typename S>
Maker make(std::function<void(IceInternal::Handle<S>)> prepare = nullptr)
{
    // The body runs when the test function calls the maker, not when the table is filled, so each
    // row works on a Slice object of its own. prepare is captured by value because the caller's
    // argument is gone by then.
    return [prepare]() -> EntityEntry* {
        IceInternal::Handle<S> data = new S;
        data->id = 42;
        EntityEntry* entry = new E(data);
        // The defaults come before prepare so that the row's values win. With the other order, a
        // domain prepared as "lxc" would be reset to "kvm" and its console rows would test the
        // wrong type.
        entry->setDefaultValues();
        if (prepare)
            prepare(data);
        // The local handle ends here while the entry goes on using the Slice object, so the entry
        // must hold a reference of its own.
        return entry;
    };
}

// Adapts a call on a concrete entry class to the Setter type. The qobject_cast gives null when the
// entry is of another class, so the maker and the setter of a row must name the same class.
template <typename E>
Setter set(std::function<int(E*)> call)
{
    return [call](EntityEntry* entry) { return call(qobject_cast<E*>(entry)); };
}

// The counterpart of set() for the check column, with the same condition: the entry must really be
// an E, or the test gets a null pointer.
template <typename E>
Check check(std::function<bool(E*)> test)
{
    return [test](EntityEntry* entry) { return test(qobject_cast<E*>(entry)); };
}

// Fields not named here keep the values of a new Vsr::Disk, so two calls with the same arguments
// give disks that compare equal. The rows rely on this when they compare whole lists.
Vsr::Disk disk(const QString& source, const QString& target = QString())
{
    Vsr::Disk d;
    d.device = QStringLiteral("disk");
    d.source = source;
    d.target = target;
    return d;
}

Vsr::Disk cdrom(const QString& source, const QString& target)
{
    // Differs from disk() only in the device type. The target is passed in because cdromTargets()
    // checks that it gets replaced.
    Vsr::Disk d = disk(source, target);
    d.device = QStringLiteral("cdrom");
    return d;
}

// The index is stored inside the card as well as being used as its map key by the callers, so both
// have to be given the same number.
Vsr::MachineNetcard card(qlonglong index, const QString& name, const QString& mac = QString())
{
    Vsr::MachineNetcard c;
    c.index = index;
    c.name = name;
    c.macAddress = mac;
    return c;
}

// A VLAN with the given ports untagged and tagged.
Vsr::Vlan vlan(int id, const QList<int>& untagged, const QList<int>& tagged = QList<int>())
{
    Vsr::Vlan v;
    v.id = id;
    // Tagged ports are inserted after untagged ones, and insert replaces an existing value. A port
    // named in both lists therefore ends up tagged once, not present twice. The name stays empty.
    for (int port : untagged)
        v.ports.insert(port, Vsr::UNTAGGED);
    for (int port : tagged)
        v.ports.insert(port, Vsr::TAGGED);
    return v;
}

// Half open: range(8, 16) gives the eight ports 8 to 15, and the list is empty when from is not
// below to.
QList<int> range(int from, int to)
{
    QList<int> ports;
    for (int port = from; port < to; ++port)
        ports << port;
    return ports;
}

// Ports 0..15 untagged once, with port 3 in VLAN 0 and the rest spread out.
Vsr::VlanMap validTable()
{
    Vsr::VlanMap table;
    // Eight ports here and eight in VLAN 10 give 16 untagged ports, the port count of a new
    // switch. Port 3 is untagged here and only tagged in VLAN 10, which is allowed. Changing
    // either range makes setVlans() refuse the table for a 16-port switch.
    table.insert(0, vlan(0, range(0, 8)));
    table.insert(10, vlan(10, range(8, 16), {3}));
    return table;
}

// The default character 'a' is also a hexadecimal digit. Password rows built with it and the
// hexadecimal flag thus fail on their length, not on their characters.
QString text(int length, QChar c = QLatin1Char('a'))
{
    return QString(length, c);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but fills
// the table for the slot of the same name without the suffix, which then runs once per row.
class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    void setters_data();
    void setters();
    void cdromTargets();
    void domainDefaults();
    void switchDefaults();
    void switchImplementationNames();
    void wifiDefaults();
    void passwordRule_data();
    void passwordRule();
    void kinds_data();
    void kinds();
    void domainClone();
    void switchClone();
    void gateWithoutData();
};

// One row per setter case of every kind: the entry is made with the
// defaults of a new entry and then prepared, the setter's result is
// compared, and the check reads what the Slice object holds afterwards.
void TestKinds::setters_data()
{
    // The column names and types must match the QFETCH calls in setters(), and each row must
    // stream its values in this order; a mismatch shows up only when the test runs.
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("result");
    QTest::addColumn<Check>("after");

    typedef Vsr::DomainEntryPtr D;
    // These short lambdas fix the entry and Slice classes so that a row names only what is special
    // about it. Without an argument, prepare is null and the entry keeps the plain defaults.
    auto domain = [](std::function<void(D)> prepare = nullptr) { return make<DomainEntry, Vsr::DomainEntry>(prepare); };
    auto onDomain = [](std::function<int(DomainEntry*)> call) { return set<DomainEntry>(call); };
    auto domainIs = [](std::function<bool(DomainEntry*)> test) { return check<DomainEntry>(test); };
    // Runs after the defaults and replaces the type "kvm", the one under which a console count
    // other than 1 is not taken over.
    auto lxc = [](D d) { d->domainType = QStringLiteral("lxc"); };

    // Consoles: only containers have several; the type is compared exactly.
    QTest::newRow("domain: consoles of kvm unchanged")
        << domain() << onDomain([](DomainEntry* e) { return e->setConsoleCount(4); }) << 2
        << domainIs([](DomainEntry* e) { return e->consoleCount() == 1; });
    QTest::newRow("domain: consoles of lxc")
        << domain(lxc) << onDomain([](DomainEntry* e) { return e->setConsoleCount(4); }) << 0
        << domainIs([](DomainEntry* e) { return e->consoleCount() == 4; });
    // A count of 0 is refused even for a container, and the count stays at the 1 that the defaults
    // set.
    QTest::newRow("domain: no console refused")
        << domain(lxc) << onDomain([](DomainEntry* e) { return e->setConsoleCount(0); }) << 1
        << domainIs([](DomainEntry* e) { return e->consoleCount() == 1; });
    // Upper case "LXC" does not count as a container, so the call gives 2 as it does for kvm, and
    // the requested 4 is dropped.
    QTest::newRow("domain: consoles of LXC unchanged")
        << domain([](D d) { d->domainType = QStringLiteral("LXC"); })
        << onDomain([](DomainEntry* e) { return e->setConsoleCount(4); }) << 2
        << domainIs([](DomainEntry* e) { return e->consoleCount() == 1; });
    QTest::newRow("domain: same console count")
        << domain(lxc) << onDomain([](DomainEntry* e) { return e->setConsoleCount(1); }) << 2
        << domainIs([](DomainEntry* e) { return e->consoleCount() == 1; });

    // Kernel and initrd are plain file names.
    QTest::newRow("domain: kernel file")
        << domain() << onDomain([](DomainEntry* e) { return e->setKernel(QStringLiteral("vmlinuz")); }) << 0
        << domainIs([](DomainEntry* e) { return e->architecture().kernel == QLatin1String("vmlinuz"); });
    // Prepared with a valid name so that the check can tell a refusal from a change: the old
    // "vmlinuz" must still be there.
    QTest::newRow("domain: kernel path refused")
        << domain([](D d) { d->os.kernel = QStringLiteral("vmlinuz"); })
        << onDomain([](DomainEntry* e) { return e->setKernel(QStringLiteral("/boot/vmlinuz")); }) << 1
        << domainIs([](DomainEntry* e) { return e->architecture().kernel == QLatin1String("vmlinuz"); });
    // The path is tested before the value is compared with the stored one. The same text is
    // already stored, yet the result is 1 and not 2. setDisks() works the other way round, as its
    // row with stored disks shows.
    QTest::newRow("domain: stored kernel path still refused")
        << domain([](D d) { d->os.kernel = QStringLiteral("boot/vmlinuz"); })
        << onDomain([](DomainEntry* e) { return e->setKernel(QStringLiteral("boot/vmlinuz")); }) << 1
        << domainIs([](DomainEntry* e) { return e->architecture().kernel == QLatin1String("boot/vmlinuz"); });
    QTest::newRow("domain: same kernel")
        << domain([](D d) { d->os.kernel = QStringLiteral("vmlinuz"); })
        << onDomain([](DomainEntry* e) { return e->setKernel(QStringLiteral("vmlinuz")); }) << 2
        << domainIs([](DomainEntry* e) { return e->architecture().kernel == QLatin1String("vmlinuz"); });
    // An empty name is not treated as a bad path. It is how the kernel is removed, and it counts
    // as a change when one was stored.
    QTest::newRow("domain: kernel cleared")
        << domain([](D d) { d->os.kernel = QStringLiteral("vmlinuz"); })
        << onDomain([](DomainEntry* e) { return e->setKernel(QString()); }) << 0
        << domainIs([](DomainEntry* e) { return e->architecture().kernel.isEmpty(); });
    QTest::newRow("domain: initrd path refused")
        << domain() << onDomain([](DomainEntry* e) { return e->setInitrd(QStringLiteral("x/initrd.img")); }) << 1
        << domainIs([](DomainEntry* e) { return e->architecture().initrd.isEmpty(); });
    // Machine and OS type sit in the same architecture structure. Setting one must not reset the
    // other, so the "hvm" from the defaults is checked too.
    QTest::newRow("domain: machine, OS type kept")
        << domain() << onDomain([](DomainEntry* e) { return e->setMachine(QStringLiteral("q35")); }) << 0
        << domainIs([](DomainEntry* e) {
               return e->architecture().machine == QLatin1String("q35") && e->architecture().osType == QLatin1String("hvm");
           });

    // Exposing virtualization needs the node's CPU mimicked.
    QTest::newRow("domain: expose without mimic refused")
        << domain() << onDomain([](DomainEntry* e) { return e->setVirtualizationExposed(true); }) << 1
        << domainIs([](DomainEntry* e) { return !e->isVirtualizationExposed(); });
    QTest::newRow("domain: expose with mimic")
        << domain([](D d) { d->mimicNodeCpu = true; })
        << onDomain([](DomainEntry* e) { return e->setVirtualizationExposed(true); }) << 0
        << domainIs([](DomainEntry* e) { return e->isVirtualizationExposed(); });
    // The condition on the node's CPU holds only for switching exposure on. An entry that already
    // has the odd combination can still be brought out of it.
    QTest::newRow("domain: stop exposing without mimic")
        << domain([](D d) { d->exposeVirtualization = true; })
        << onDomain([](DomainEntry* e) { return e->setVirtualizationExposed(false); }) << 0
        << domainIs([](DomainEntry* e) { return !e->isVirtualizationExposed(); });
    // Switching mimicry off does not cascade. The entry ends with exposure on and mimicry off, a
    // state that setVirtualizationExposed(true) would refuse to create.
    QTest::newRow("domain: mimic off keeps exposure")
        << domain([](D d) {
               d->mimicNodeCpu = true;
               d->exposeVirtualization = true;
           })
        << onDomain([](DomainEntry* e) { return e->setNodeCpuMimicked(false); }) << 0
        << domainIs([](DomainEntry* e) { return e->isVirtualizationExposed() && !e->isNodeCpuMimicked(); });

    // Every disk needs a source, unless the list is the stored one.
    QTest::newRow("domain: disks")
        << domain() << onDomain([](DomainEntry* e) { return e->setDisks({disk("a.qcow2"), disk("b.qcow2")}); }) << 0
        << domainIs([](DomainEntry* e) { return e->disks() == QList<Vsr::Disk>({disk("a.qcow2"), disk("b.qcow2")}); });
    // One bad disk refuses the whole list. The valid first disk is not taken over either, which is
    // why the check expects exactly the old list.
    QTest::newRow("domain: disk without source refused")
        << domain([](D d) { d->disks = {disk("old.qcow2")}; })
        << onDomain([](DomainEntry* e) { return e->setDisks({disk("a.qcow2"), disk("")}); }) << 1
        << domainIs([](DomainEntry* e) { return e->disks() == QList<Vsr::Disk>({disk("old.qcow2")}); });
    // The comparison with the stored list is made before the sources are checked, so writing back
    // what is already there gives 2 even though the second disk would be refused in a new list.
    QTest::newRow("domain: stored disks without source unchanged")
        << domain([](D d) { d->disks = {disk("a.qcow2"), disk("")}; })
        << onDomain([](DomainEntry* e) { return e->setDisks({disk("a.qcow2"), disk("")}); }) << 2
        << domainIs([](DomainEntry* e) { return e->disks().size() == 2; });

    // A negative offset is accepted and stored with its sign, together with the mode.
    QTest::newRow("domain: clock offset")
        << domain() << onDomain([](DomainEntry* e) { return e->setClock(Vsr::ClockSetting(Vsr::OFFSET, -3600)); }) << 0
        << domainIs([](DomainEntry* e) { return e->clock() == Vsr::ClockSetting(Vsr::OFFSET, -3600); });
    QTest::newRow("domain: same clock")
        << domain([](D d) { d->clock = Vsr::ClockSetting(Vsr::MANUAL, 5); })
        << onDomain([](DomainEntry* e) { return e->setClock(Vsr::ClockSetting(Vsr::MANUAL, 5)); }) << 2
        << domainIs([](DomainEntry* e) { return e->clock().mode == Vsr::MANUAL; });
    // The two lists hold the same devices, so this row fails if the setter compares them without
    // regard to order.
    QTest::newRow("domain: boot order")
        << domain([](D d) { d->bootOrder = QStringList{"vda", "eth0"}; })
        << onDomain([](DomainEntry* e) { return e->setBootOrder({"eth0", "vda"}); }) << 0
        << domainIs([](DomainEntry* e) { return e->bootOrder() == QList<QString>({"eth0", "vda"}); });
    QTest::newRow("domain: same boot order")
        << domain([](D d) { d->bootOrder = QStringList{"vda", "eth0"}; })
        << onDomain([](DomainEntry* e) { return e->setBootOrder({"vda", "eth0"}); }) << 2
        << domainIs([](DomainEntry* e) { return e->bootOrder().size() == 2; });
    QTest::newRow("domain: memory")
        << domain() << onDomain([](DomainEntry* e) { return e->setMemory(2097152); }) << 0
        << domainIs([](DomainEntry* e) { return e->memory() == 2097152; });
    // 1048576 is the value set by setDefaultValues(), so this row depends on that default and must
    // follow it when it changes.
    QTest::newRow("domain: same memory")
        << domain() << onDomain([](DomainEntry* e) { return e->setMemory(1048576); }) << 2
        << domainIs([](DomainEntry* e) { return e->memory() == 1048576; });
    QTest::newRow("domain: USB controller")
        << domain() << onDomain([](DomainEntry* e) { return e->setUsbControllerVersion(QStringLiteral("USB 3")); })
        << 0 << domainIs([](DomainEntry* e) { return e->usbControllerVersion() == QLatin1String("USB 3"); });
    // The default is "qxl". The comparison is case-sensitive, so "QXL" is a different value and is
    // stored as given.
    QTest::newRow("domain: video card other case")
        << domain() << onDomain([](DomainEntry* e) { return e->setVideoCard(QStringLiteral("QXL")); }) << 0
        << domainIs([](DomainEntry* e) { return e->videoCard() == QLatin1String("QXL"); });

    // Network cards: no two cards with the same name.
    typedef Vsr::MachineEntryPtr M;
    auto machine = [](std::function<void(M)> prepare) { return make<MachineEntry, Vsr::MachineEntry>(prepare); };
    auto onMachine = [](std::function<int(MachineEntry*)> call) { return set<MachineEntry>(call); };
    // Builds a check that compares keys, names and MAC addresses. The index inside a card is not
    // compared. The expected map is captured by value because the check runs after this function
    // has returned.
    auto cardsAre = [](const Vsr::MachineNetcardMap& cards) {
        return check<MachineEntry>([cards](MachineEntry* e) {
            const Vsr::MachineNetcardMap now = e->netcards();
            // Equal keys are required first. Without this, a card missing from the expected map
            // would be compared with a default-made one, and a missing card in the entry would go
            // unnoticed.
            if (now.keys() != cards.keys())
                return false;
            for (auto i = now.constBegin(); i != now.constEnd(); ++i) {
                if (i.value().name != cards.value(i.key()).name || i.value().macAddress != cards.value(i.key()).macAddress)
                    return false;
            }
            return true;
        });
    };
    const Vsr::MachineNetcardMap twoCards{{0, card(0, "eth0", "52:54:00:00:00:01")}, {1, card(1, "eth1")}};
    // Runs after the defaults, so the stored cards are exactly these two whatever a new machine
    // entry starts with.
    auto withTwoCards = [twoCards](M m) { m->netcards = twoCards; };
    QTest::newRow("machine: same cards")
        << machine(withTwoCards) << onMachine([twoCards](MachineEntry* e) { return e->setNetcards(twoCards); }) << 2
        << cardsAre(twoCards);
    // Only the MAC of card 1 differs. The setter must therefore compare the contents of the cards
    // and not just their keys or names.
    QTest::newRow("machine: one card's MAC changed")
        << machine(withTwoCards) << onMachine([twoCards](MachineEntry* e) {
               Vsr::MachineNetcardMap cards = twoCards;
               cards[1].macAddress = QStringLiteral("52:54:00:00:00:02");
               return e->setNetcards(cards);
           })
        << 0 << cardsAre({{0, card(0, "eth0", "52:54:00:00:00:01")}, {1, card(1, "eth1", "52:54:00:00:00:02")}});
    // The keys 0 and 5 differ, but the names do not. Uniqueness is judged by name across the whole
    // map, and the two stored cards survive the refusal.
    QTest::newRow("machine: duplicate name refused")
        << machine(withTwoCards)
        << onMachine([](MachineEntry* e) { return e->setNetcards({{0, card(0, "eth0")}, {5, card(5, "eth0")}}); })
        << 1 << cardsAre(twoCards);
    // An empty name counts as a name like any other, so two cards without one clash.
    QTest::newRow("machine: two empty names refused")
        << machine(withTwoCards)
        << onMachine([](MachineEntry* e) { return e->setNetcards({{0, card(0, "")}, {1, card(1, "")}}); }) << 1
        << cardsAre(twoCards);
    QTest::newRow("machine: names differing in case")
        << machine(withTwoCards)
        << onMachine([](MachineEntry* e) { return e->setNetcards({{0, card(0, "eth0")}, {1, card(1, "ETH0")}}); })
        << 0 << cardsAre({{0, card(0, "eth0")}, {1, card(1, "ETH0")}});
    // An empty map passes the uniqueness rule and removes the cards; it is a change because two
    // were stored.
    QTest::newRow("machine: cleared")
        << machine(withTwoCards) << onMachine([](MachineEntry* e) { return e->setNetcards({}); }) << 0
        << cardsAre({});

    // Switches: the VLAN table follows the ports; a table is refused when a
    // port is untagged twice or fewer ports than the switch has are untagged.
    typedef Vsr::SwitchEntryPtr S;
    auto aSwitch = [](std::function<void(S)> prepare = nullptr) { return make<SwitchEntry, Vsr::SwitchEntry>(prepare); };
    auto onSwitch = [](std::function<int(SwitchEntry*)> call) { return set<SwitchEntry>(call); };
    // Builds a check for the port count and, per VLAN, the id and the port modes. VLAN names are
    // left out, so a row about names needs a check of its own.
    auto tableIs = [](const Vsr::VlanMap& table, int ports) {
        return check<SwitchEntry>([table, ports](SwitchEntry* e) {
            const Vsr::VlanMap now = e->vlans();
            if (e->portCount() != ports || now.keys() != table.keys())
                return false;
            // The key lists were found equal above, so each lookup in the expected table finds its
            // VLAN.
            for (auto i = now.constBegin(); i != now.constEnd(); ++i) {
                if (i.value().id != table[i.key()].id || i.value().ports != table[i.key()].ports)
                    return false;
            }
            return true;
        });
    };
    // The table that setDefaultValues() gives a new switch: ports 0 to 15 untagged in VLAN 0. It
    // is also the expected state after each refused table below.
    const Vsr::VlanMap defaultTable{{0, vlan(0, range(0, 16))}};
    // Going from 16 to 20 ports adds 16 to 19 to VLAN 0 as untagged, which keeps the number of
    // untagged ports equal to the port count.
    QTest::newRow("switch: more ports join VLAN 0")
        << aSwitch() << onSwitch([](SwitchEntry* e) { return e->setPortCount(20); }) << 0
        << tableIs({{0, vlan(0, range(0, 20))}}, 20);
    QTest::newRow("switch: same port count")
        << aSwitch() << onSwitch([](SwitchEntry* e) { return e->setPortCount(16); }) << 2 << tableIs(defaultTable, 16);
    // Going from 16 to 8 ports removes 8 to 15 everywhere. VLAN 0 keeps 0 to 7, VLAN 10 loses port
    // 12 but keeps 3, and VLAN 20 loses its only port 9 yet stays in the table.
    QTest::newRow("switch: fewer ports leave every VLAN, empty VLANs kept")
        << aSwitch([](S s) {
               s->vlans.insert(10, vlan(10, {}, {3, 12}));
               s->vlans.insert(20, vlan(20, {}, {9}));
               s->mirrorPort = 14;
           })
        << onSwitch([](SwitchEntry* e) { return e->setPortCount(8); }) << 0
        << tableIs({{0, vlan(0, range(0, 8))}, {10, vlan(10, {}, {3})}, {20, vlan(20, {})}}, 8);
    // With 8 ports the last one is 7, but the stored mirror port remains 14. Code that reads
    // mirrorPort() cannot take it to be below portCount().
    QTest::newRow("switch: mirror port kept beyond the last port")
        << aSwitch([](S s) { s->mirrorPort = 14; }) << onSwitch([](SwitchEntry* e) { return e->setPortCount(8); })
        << 0 << check<SwitchEntry>([](SwitchEntry* e) { return e->mirrorPort() == 14; });
    // The table has no VLAN 0 at first. The new ports 16 to 19 do not join the existing VLAN 5; a
    // VLAN 0 is made for them and VLAN 5 is left alone.
    QTest::newRow("switch: more ports make VLAN 0")
        << aSwitch([](S s) { s->vlans = {{5, vlan(5, range(0, 16))}}; })
        << onSwitch([](SwitchEntry* e) { return e->setPortCount(20); }) << 0
        << tableIs({{0, vlan(0, range(16, 20))}, {5, vlan(5, range(0, 16))}}, 20);
    QTest::newRow("switch: valid table")
        << aSwitch() << onSwitch([](SwitchEntry* e) { return e->setVlans(validTable()); }) << 0
        << tableIs(validTable(), 16);
    // Port 3 is already untagged in VLAN 0 of this table. Turning its tagged entry in VLAN 10 into
    // an untagged one is the only difference from the row that succeeds.
    QTest::newRow("switch: port untagged twice refused")
        << aSwitch() << onSwitch([](SwitchEntry* e) {
               Vsr::VlanMap table = validTable();
               table[10].ports[3] = Vsr::UNTAGGED;
               return e->setVlans(table);
           })
        << 1 << tableIs(defaultTable, 16);
    // range(0, 15) covers ports 0 to 14, and port 15 is only tagged. That makes 15 untagged ports
    // on a 16-port switch; a tagged entry does not count towards the total.
    QTest::newRow("switch: 15 untagged ports refused")
        << aSwitch() << onSwitch([](SwitchEntry* e) {
               return e->setVlans({{0, vlan(0, range(0, 15), {15})}});
           })
        << 1 << tableIs(defaultTable, 16);
    QTest::newRow("switch: same table")
        << aSwitch() << onSwitch([defaultTable](SwitchEntry* e) { return e->setVlans(defaultTable); }) << 2
        << tableIs(defaultTable, 16);
    // Changing nothing but a name is still a change, so the setter compares names too. The check
    // reads the name directly because tableIs() ignores it.
    QTest::newRow("switch: VLAN renamed")
        << aSwitch() << onSwitch([defaultTable](SwitchEntry* e) {
               Vsr::VlanMap table = defaultTable;
               table[0].name = QStringLiteral("default");
               return e->setVlans(table);
           })
        << 0 << check<SwitchEntry>([](SwitchEntry* e) { return e->vlans()[0].name == QLatin1String("default"); });
    // changeUseAsHub() returns a bool, whether something changed, and has no refusal. It is mapped
    // to 0 and 2 to fit the result column, and the stored value must still be true afterwards.
    QTest::newRow("switch: hub again")
        << aSwitch([](S s) { s->useAsHub = true; })
        << onSwitch([](SwitchEntry* e) { return e->changeUseAsHub(true) ? 0 : 2; }) << 2
        << check<SwitchEntry>([](SwitchEntry* e) { return e->useAsHub(); });
    QTest::newRow("switch: STP on")
        << aSwitch() << onSwitch([](SwitchEntry* e) { return e->changeStpEnabled(true) ? 0 : 2; }) << 0
        << check<SwitchEntry>([](SwitchEntry* e) { return e->stpEnabled(); });
    QTest::newRow("switch: implementation")
        << aSwitch() << onSwitch([](SwitchEntry* e) { return e->setSwitchType(QStringLiteral("openVSwitch")); }) << 0
        << check<SwitchEntry>([](SwitchEntry* e) { return e->switchType() == QLatin1String("openVSwitch"); });

    // Hybrid netcards accept any text.
    auto hybrid = make<HybridNetcardEntry, Vsr::HybridNetcardEntry>([](Vsr::HybridNetcardEntryPtr h) {
        h->nodeName = QStringLiteral("node-alpha");
        h->plugIndex = QStringLiteral("2");
    });
    auto onHybrid = [](std::function<int(HybridNetcardEntry*)> call) { return set<HybridNetcardEntry>(call); };
    // Checks both fields for each row, so a setter that touched the other field would be caught.
    auto hybridIs = [](const QString& node, const QString& plug) {
        return check<HybridNetcardEntry>(
            [node, plug](HybridNetcardEntry* e) { return e->nodeName() == node && e->plugIndex() == plug; });
    };
    QTest::newRow("hybrid: same node")
        << hybrid << onHybrid([](HybridNetcardEntry* e) { return e->setNodeName(QStringLiteral("node-alpha")); }) << 2
        << hybridIs("node-alpha", "2");
    QTest::newRow("hybrid: node other case")
        << hybrid << onHybrid([](HybridNetcardEntry* e) { return e->setNodeName(QStringLiteral("Node-Alpha")); }) << 0
        << hybridIs("Node-Alpha", "2");
    // The setter is given a null string and the check compares with an empty one; QString treats
    // the two as equal.
    QTest::newRow("hybrid: node cleared")
        << hybrid << onHybrid([](HybridNetcardEntry* e) { return e->setNodeName(QString()); }) << 0
        << hybridIs("", "2");
    QTest::newRow("hybrid: plug index not a number")
        << hybrid << onHybrid([](HybridNetcardEntry* e) { return e->setPlugIndex(QStringLiteral("eth1")); }) << 0
        << hybridIs("node-alpha", "eth1");

    // Topology gates: an empty network is refused first.
    auto gate = make<TopologyGateEntry, Vsr::TopologyGateEntry>(
        [](Vsr::TopologyGateEntryPtr g) { g->network = QStringLiteral("lab"); });
    auto onGate = [](std::function<int(TopologyGateEntry*)> call) { return set<TopologyGateEntry>(call); };
    auto networkIs = [](const QString& network) {
        return check<TopologyGateEntry>([network](TopologyGateEntry* e) { return e->network() == network; });
    };
    QTest::newRow("gate: empty network refused")
        << gate << onGate([](TopologyGateEntry* e) { return e->setNetwork(QString()); }) << 1 << networkIs("lab");
    // Made without a prepare function, so the stored network is empty as well. The result is still
    // 1 and not 2, because emptiness is tested before the comparison.
    QTest::newRow("gate: empty network refused when empty")
        << make<TopologyGateEntry, Vsr::TopologyGateEntry>()
        << onGate([](TopologyGateEntry* e) { return e->setNetwork(QString()); }) << 1 << networkIs("");
    QTest::newRow("gate: same network")
        << gate << onGate([](TopologyGateEntry* e) { return e->setNetwork(QStringLiteral("lab")); }) << 2
        << networkIs("lab");
    QTest::newRow("gate: other case")
        << gate << onGate([](TopologyGateEntry* e) { return e->setNetwork(QStringLiteral("Lab")); }) << 0
        << networkIs("Lab");
    // Only the empty string is refused. Blanks are neither trimmed nor taken as empty, and they
    // are stored as given.
    QTest::newRow("gate: blanks")
        << gate << onGate([](TopologyGateEntry* e) { return e->setNetwork(QStringLiteral("  ")); }) << 0
        << networkIs("  ");

    // Wi-Fi access points.
    typedef Vsr::WifiAPEntryPtr W;
    auto wifi = [](std::function<void(W)> prepare = nullptr) { return make<WifiAPEntry, Vsr::WifiAPEntry>(prepare); };
    auto onWifi = [](std::function<int(WifiAPEntry*)> call) { return set<WifiAPEntry>(call); };
    auto wifiIs = [](std::function<bool(WifiAPEntry*)> test) { return check<WifiAPEntry>(test); };
    // Adds one row on an entry whose SSID is "office". The helper may capture by reference because
    // it is used only inside this function, but the lambdas stored in the row take copies, as they
    // run after it has returned. A result of 1 expects "office" to remain; otherwise the given
    // SSID is expected, which for 2 is the same text.
    auto ssidRow = [&](const char* name, const QString& ssid, int result) {
        QTest::newRow(name) << wifi([](W w) { w->ssid = QStringLiteral("office"); })
                            << onWifi([ssid](WifiAPEntry* e) { return e->setSsid(ssid); }) << result
                            << wifiIs([ssid, result](WifiAPEntry* e) {
                                   return e->ssid() == (result == 1 ? QStringLiteral("office") : ssid);
                               });
    };
    ssidRow("wifi: SSID", QStringLiteral("lab net!"), 0);
    ssidRow("wifi: same SSID", QStringLiteral("office"), 2);
    // The characters #, ; and ! are tried here in first place only, while the rows after them put
    // theirs later in the SSID. Nothing here tells how the first three fare in other places.
    ssidRow("wifi: SSID starting with #", QStringLiteral("#office"), 1);
    ssidRow("wifi: SSID starting with ;", QStringLiteral(";office"), 1);
    ssidRow("wifi: SSID starting with !", QStringLiteral("!office"), 1);
    ssidRow("wifi: SSID with /", QStringLiteral("of/fice"), 1);
    ssidRow("wifi: SSID with ]", QStringLiteral("office]"), 1);
    ssidRow("wifi: SSID with +", QStringLiteral("of+fice"), 1);
    ssidRow("wifi: SSID with quote", QStringLiteral("of\"fice"), 1);
    ssidRow("wifi: SSID with tab", QStringLiteral("of\tfice"), 1);
    // Together with the next row this pins the upper limit: 32 characters pass and 33 do not.
    ssidRow("wifi: SSID of 32", text(32), 0);
    ssidRow("wifi: SSID of 33", text(33), 1);
    // Unlike the network of a topology gate, an empty SSID is accepted and replaces the stored
    // one.
    ssidRow("wifi: empty SSID", QString(), 0);

    // Works like ssidRow: a refused address must leave the prepared one, and an accepted one must
    // be stored exactly as typed.
    auto macRow = [&](const char* name, const QString& mac, int result) {
        QTest::newRow(name) << wifi([](W w) { w->macAddress = QStringLiteral("52:54:00:aa:bb:cc"); })
                            << onWifi([mac](WifiAPEntry* e) { return e->setMacAddress(mac); }) << result
                            << wifiIs([mac, result](WifiAPEntry* e) {
                                   return e->macAddress() == (result == 1 ? QStringLiteral("52:54:00:aa:bb:cc") : mac);
                               });
    };
    // Hexadecimal digits in either case are valid and are not normalised, so code that compares
    // stored addresses may meet both forms.
    macRow("wifi: MAC in mixed case kept", QStringLiteral("52:54:00:Aa:bB:0c"), 0);
    macRow("wifi: same MAC", QStringLiteral("52:54:00:aa:bb:cc"), 2);
    macRow("wifi: MAC with dashes", QStringLiteral("52-54-00-aa-bb-cc"), 1);
    macRow("wifi: MAC in dotted groups", QStringLiteral("5254.00aa.bbcc"), 1);
    macRow("wifi: MAC of five pairs", QStringLiteral("52:54:00:aa:bb"), 1);
    // The address is correct but for the leading blank, so this shows that the setter does not
    // trim its input.
    macRow("wifi: MAC with blanks", QStringLiteral(" 52:54:00:aa:bb:cc"), 1);

    // The entries start with the default channel 6, which is what a refused channel must leave
    // behind. Channels 1 and 11 are the accepted ends of the range; 0 and 12 lie just outside.
    auto channelRow = [&](const char* name, int channel, int result) {
        QTest::newRow(name) << wifi() << onWifi([channel](WifiAPEntry* e) { return e->setChannel(channel); }) << result
                            << wifiIs([channel, result](WifiAPEntry* e) {
                                   return e->channel() == (result == 1 ? 6 : channel);
                               });
    };
    channelRow("wifi: channel 0", 0, 1);
    channelRow("wifi: channel 1", 1, 0);
    channelRow("wifi: channel 11", 11, 0);
    channelRow("wifi: channel 12", 12, 1);
    channelRow("wifi: same channel", 6, 2);

    auto withPassword = [](W w) { w->password = QStringLiteral("secretpass"); };
    // Choosing NONE has a side effect on a second field: the stored password is emptied. The next
    // row shows that WEP leaves it in place.
    QTest::newRow("wifi: NONE clears the password")
        << wifi(withPassword) << onWifi([](WifiAPEntry* e) { return e->setAuthenticationType(QStringLiteral("NONE")); })
        << 0 << wifiIs([](WifiAPEntry* e) { return e->authenticationType() == "NONE" && e->password().isEmpty(); });
    QTest::newRow("wifi: WEP keeps the password")
        << wifi(withPassword) << onWifi([](WifiAPEntry* e) { return e->setAuthenticationType(QStringLiteral("WEP")); })
        << 0 << wifiIs([](WifiAPEntry* e) { return e->authenticationType() == "WEP" && e->password() == "secretpass"; });
    QTest::newRow("wifi: unknown type refused")
        << wifi() << onWifi([](WifiAPEntry* e) { return e->setAuthenticationType(QStringLiteral("wpa2")); }) << 1
        << wifiIs([](WifiAPEntry* e) { return e->authenticationType() == "WPA2"; });
    // The same unknown word that is refused while the type is WPA2 gives 2 here, so a caller
    // cannot rely on 1 to detect a wrong type name. The stored type remains NONE in this case.
    QTest::newRow("wifi: unknown type unchanged while NONE")
        << wifi([](W w) { w->authenticationType = Vsr::NONE; })
        << onWifi([](WifiAPEntry* e) { return e->setAuthenticationType(QStringLiteral("wpa2")); }) << 2
        << wifiIs([](WifiAPEntry* e) { return e->authenticationType() == "NONE"; });
    QTest::newRow("wifi: password")
        << wifi() << onWifi([](WifiAPEntry* e) { return e->setPassword(QStringLiteral("longenough"), false); }) << 0
        << wifiIs([](WifiAPEntry* e) { return e->password() == "longenough"; });
    QTest::newRow("wifi: same valid password")
        << wifi(withPassword) << onWifi([](WifiAPEntry* e) { return e->setPassword(QStringLiteral("secretpass"), false); })
        << 2 << wifiIs([](WifiAPEntry* e) { return e->password() == "secretpass"; });
    // The password equals the stored one, but with the flag it must be hexadecimal, and
    // "secretpass" is not. Validity is tested before equality, so the result is 1, while the row
    // above gives 2 without the flag.
    QTest::newRow("wifi: same password invalid with the flag")
        << wifi(withPassword) << onWifi([](WifiAPEntry* e) { return e->setPassword(QStringLiteral("secretpass"), true); })
        << 1 << wifiIs([](WifiAPEntry* e) { return e->password() == "secretpass"; });
    // Five characters are too few for the default type WPA2, and the earlier password must survive
    // the refused call.
    QTest::newRow("wifi: short password refused")
        << wifi(withPassword) << onWifi([](WifiAPEntry* e) { return e->setPassword(QStringLiteral("short"), false); })
        << 1 << wifiIs([](WifiAPEntry* e) { return e->password() == "secretpass"; });
    QTest::newRow("wifi: hidden")
        << wifi() << onWifi([](WifiAPEntry* e) { return e->setHidden(true); }) << 0
        << wifiIs([](WifiAPEntry* e) { return e->isHidden(); });
}

void TestKinds::setters()
{
    QFETCH(Maker, maker);
    QFETCH(Setter, setter);
    QFETCH(int, result);
    QFETCH(Check, after);

    // QCOMPARE and QVERIFY return from the function when they fail. The scoped pointer deletes the
    // entry in that case too.
    QScopedPointer<EntityEntry> entry(maker());
    // The result alone would not show a setter that reports a refusal but writes anyway, so the
    // check that follows reads the entry in every row.
    QCOMPARE(setter(entry.data()), result);
    QVERIFY(after(entry.data()));
}

// CD-ROM drives take the targets xvda, xvdb, ... whatever they carried; the
// comparison with the stored drives is made before that renaming.
void TestKinds::cdromTargets()
{
    Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
    DomainEntry entry(data);
    // The three targets cover a foreign name, an empty one, and "xvda" in third place. The last
    // shows that a valid name is not kept either: position decides, so it becomes "xvdc".
    const QList<Vsr::Disk> drives{cdrom("a.iso", "hdc"), cdrom("b.iso", ""), cdrom("c.iso", "xvda")};
    QCOMPARE(entry.setCdromDrives(drives), 0);
    QStringList targets;
    for (const Vsr::Disk& drive : entry.cdromDrives())
        targets << drive.target;
    QCOMPARE(targets, QStringList({"xvda", "xvdb", "xvdc"}));
    QCOMPARE(entry.cdromDrives()[1].source, QStringLiteral("b.iso"));

    // The stored list already carries the assigned targets, so writing it back finds no
    // difference.
    QCOMPARE(entry.setCdromDrives(entry.cdromDrives()), 2);
    // The list from the start still carries "hdc", an empty target and "xvda". It differs from the
    // stored one before renaming, so the result is 0 even though the stored drives come out the
    // same.
    QCOMPARE(entry.setCdromDrives(drives), 0);
    QCOMPARE(entry.setCdromDrives({}), 0);
    QVERIFY(entry.cdromDrives().isEmpty());
}

void TestKinds::domainDefaults()
{
    Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
    // A value other than the default, so that the 128 expected below proves that
    // setDefaultValues() overwrote it.
    data->graphicWidth = 64;
    DomainEntry entry(data);
    entry.setDefaultValues();
    QCOMPARE(entry.name(), QStringLiteral("Default domain"));
    QCOMPARE(entry.domainType(), QStringLiteral("kvm"));
    QCOMPARE(entry.architecture().osType, QStringLiteral("hvm"));
    QCOMPARE(entry.memory(), 1048576);
    QCOMPARE(entry.vcpuCount(), 1);
    QVERIFY(entry.isPaeEnabled() && entry.isAcpiEnabled() && entry.isApicEnabled());
    QCOMPARE(entry.videoCard(), QStringLiteral("qxl"));
    QCOMPARE(entry.consoleCount(), 1);
    QVERIFY(!entry.isUefiBoot() && !entry.isVirtualizationExposed() && !entry.isNodeCpuMimicked());
    QVERIFY(!entry.isImmutable() && !entry.isSharedFolderEnabled() && !entry.isBootMenuEnabled());
    QVERIFY(!entry.hasActionManagerSerialPort());
    QCOMPARE(entry.clock(), Vsr::ClockSetting(Vsr::UTC, 0));
    QVERIFY(entry.disks().isEmpty() && entry.cdromDrives().isEmpty() && entry.bootOrder().isEmpty());
    QCOMPARE(entry.graphicWidth(), 128);
    QVERIFY(!entry.hasLinkedDomains() && !entry.isLinkedDomain());

    // Written straight into the Slice object after the entry was built. The entry must show the
    // new values, which proves that it reads through the shared object and does not work on a copy
    // taken at construction.
    data->linkedBaseUuid = QStringLiteral("base");
    data->linkedDomains = QStringList{"a"};
    QCOMPARE(entry.baseDomainUuid(), QStringLiteral("base"));
    QCOMPARE(entry.linkedDomainUuids(), QList<QString>{"a"});
    QVERIFY(entry.hasLinkedDomains() && entry.isLinkedDomain());
}

void TestKinds::switchDefaults()
{
    SwitchEntry entry(new Vsr::SwitchEntry);
    entry.setDefaultValues();
    QCOMPARE(entry.name(), QStringLiteral("Default switch"));
    QCOMPARE(entry.switchType(), QStringLiteral("kernelBridge"));
    QCOMPARE(entry.portCount(), 16);
    QVERIFY(!entry.useAsHub() && !entry.stpEnabled());
    // Ports are numbered from 0, so -1 names no port.
    QCOMPARE(entry.mirrorPort(), -1);
    const Vsr::VlanMap table = entry.vlans();
    QCOMPARE(table.keys(), QList<int>{0});
    QCOMPARE(table[0].id, 0);
    QVERIFY(table[0].name.isEmpty());
    // Keys and modes are checked separately: the sixteen ports must all be there, and the next
    // line makes sure that none of them is tagged.
    QCOMPARE(table[0].ports.keys(), range(0, 16));
    QVERIFY(!table[0].ports.values().contains(Vsr::TAGGED));
}

// The implementation names follow every properties answer; ids are never
// dropped and need no Slice data.
void TestKinds::switchImplementationNames()
{
    SwitchEntry entry(new Vsr::SwitchEntry);
    Vsr::SwitchEntryPropertiesPtr first = new Vsr::SwitchEntryProperties;
    first->implementations = {{"kernelBridge", "Linux bridge"}, {"openVSwitch", "Open vSwitch"}};
    // The slot is called directly with a hand-made answer, so the test needs no server.
    entry._getPropertiesSlot(first);
    Vsr::SwitchEntryPropertiesPtr second = new Vsr::SwitchEntryProperties;
    // This answer lacks "kernelBridge" and has a new text for "openVSwitch". The names are merged
    // by id: the first must survive and the second must be replaced.
    second->implementations = {{"openVSwitch", "OVS"}};
    entry._getPropertiesSlot(second);
    // Neither properties of the base class nor a null handle carry implementation names. Both
    // calls must leave the collected ones alone and must not throw.
    entry._getPropertiesSlot(new Vsr::EntityEntryProperties);
    entry._getPropertiesSlot(Vsr::EntryPropertiesPtr());
    const QMap<QString, QString> expected{{"kernelBridge", "Linux bridge"}, {"openVSwitch", "OVS"}};
    QCOMPARE(entry.switchTypeNames(), expected);

    // The braces matter: with round brackets this line would declare a function. The names are
    // kept in the entry itself, so asking for them works with a null handle, where accessors that
    // read the Slice data throw.
    SwitchEntry noData{Vsr::EntityEntryPtr()};
    QVERIFY(noData.switchTypeNames().isEmpty());
}

void TestKinds::wifiDefaults()
{
    Vsr::WifiAPEntryPtr data = new Vsr::WifiAPEntry;
    data->ssid = QStringLiteral("office");
    // Hidden and SSID are both set beforehand to tell apart what the defaults reset and what they
    // keep: hidden goes back to false, while "office" stays.
    data->hidden = true;
    WifiAPEntry entry(data);
    entry.setDefaultValues();
    QCOMPARE(entry.name(), QStringLiteral("Default Wi-Fi AP"));
    QCOMPARE(entry.authenticationType(), QStringLiteral("WPA2"));
    QCOMPARE(entry.channel(), 6);
    QVERIFY(!entry.isHidden());
    QCOMPARE(entry.ssid(), QStringLiteral("office"));
    QVERIFY(entry.password().isEmpty());
    // The defaults leave an entry with type WPA2 and an empty password, a state that setPassword()
    // itself would refuse.
    QCOMPARE(entry.setPassword(QString(), false), 1);
}

void TestKinds::passwordRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("hexadecimal");
    QTest::addColumn<bool>("valid");

    // 10 digits, 6 lower case letters, 6 upper case letters and 4 more digits make 26 characters,
    // so the row also shows that both cases count as hexadecimal.
    const QString hex26 = QStringLiteral("0123456789abcdefABCDEF0123");
    // 16 characters repeated four times give 64, the length of the hexadecimal form for the WPA
    // types.
    const QString hex64 = QString(QStringLiteral("0123456789abcdef")).repeated(4);
    QTest::newRow("WEP 13") << "WEP" << text(13) << false << true;
    QTest::newRow("WEP 5 with flag") << "WEP" << text(5) << true << false;
    QTest::newRow("WEP hex 26") << "WEP" << hex26 << true << true;
    QTest::newRow("WEP hex 26 without flag") << "WEP" << hex26 << false << false;
    // Only the first character is changed, to a letter that is no hexadecimal digit. The length
    // stays 26, so the characters alone make it invalid. The temporary copy is needed because
    // replace() works in place.
    QTest::newRow("WEP 26 not hex") << "WEP" << QString(hex26).replace(0, 1, "g") << true << false;
    QTest::newRow("WEP 26 not hex without flag") << "WEP" << QString(hex26).replace(0, 1, "g") << false << false;
    QTest::newRow("WPA2 8") << "WPA2" << text(8) << false << true;
    QTest::newRow("WPA2 63") << "WPA2" << text(63) << false << true;
    // Eight characters are enough without the flag, but with it the long hexadecimal form is
    // required. The flag selects the form; it does not add a second one.
    QTest::newRow("WPA2 8 with flag") << "WPA2" << text(8) << true << false;
    QTest::newRow("WPA2 hex 64") << "WPA2" << hex64 << true << true;
    QTest::newRow("WPA2 hex 64 without flag") << "WPA2" << hex64 << false << false;
    QTest::newRow("WPA12 64 not hex") << "WPA12" << text(64, 'x') << true << false;
    QTest::newRow("WPA1 7") << "WPA1" << text(7) << false << false;
    QTest::newRow("WPA2 65") << "WPA2" << text(65) << true << false;
    QTest::newRow("NONE empty") << "NONE" << "" << false << true;
    // An unknown type name with an empty password is valid, as it is for NONE, and the flag does
    // not matter here.
    QTest::newRow("not a type") << "wpa2" << "" << true << true;
}

void TestKinds::passwordRule()
{
    QFETCH(QString, type);
    QFETCH(QString, password);
    QFETCH(bool, hexadecimal);
    QFETCH(bool, valid);

    // The static rule is tested by itself first. The rest of the function then checks that
    // setPassword() comes to the same verdict on an entry.
    QCOMPARE(WifiAPEntry::isPasswordValid(password, type, hexadecimal), valid);

    // The setter applies the rule to the stored type.
    Vsr::WifiAPEntryPtr data = new Vsr::WifiAPEntry;
    // A value that no row uses, so that a refused password can be recognised by "previous" still
    // being there.
    data->password = QStringLiteral("previous");
    WifiAPEntry entry(data);
    // The NONE row skips the call and relies on the type that a new Slice object starts with. A
    // type that is refused ends the test here, since the setter would otherwise be judged against
    // a type other than the row's.
    if (type != QLatin1String("NONE") && entry.setAuthenticationType(type) == 1)
        return;
    QCOMPARE(entry.setPassword(password, hexadecimal), valid ? 0 : 1);
    QCOMPARE(entry.password(), valid ? password : QStringLiteral("previous"));
}

// What every kind shares: the invokable constructors the entry factory
// calls, the defaults of a new entry, the kind's handle accessor, the
// refusal of data of another kind, and copies.
void TestKinds::kinds_data()
{
    QTest::addColumn<Kind>("kind");
    // The class that clone() is expected to return. It equals the kind itself except for the
    // machine row.
    QTest::addColumn<Kind>("copyKind");
    QTest::addColumn<Vsr::EntityEntryPtr>("data");
    QTest::addColumn<QString>("defaultName");
    // These checks do two things: they call an accessor that throws when the data is null or of
    // another kind, and they return whether the kind's handle accessor gives a handle. The latter
    // gives null without throwing, so it could not serve alone.
    QTest::addColumn<Check>("readsData");
    // The edit must change something on an entry that has just got its defaults, or kinds() would
    // see 2 instead of 0. For example, 4 ports differ from the default 16.
    QTest::addColumn<Setter>("edit");

    QTest::newRow("domain") << Kind{&DomainEntry::staticMetaObject} << Kind{&DomainEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::DomainEntry)
                            << "Default domain"
                            << check<DomainEntry>([](DomainEntry* e) { return (void)e->memory(), bool(e->domainEntryPtr()); })
                            << set<DomainEntry>([](DomainEntry* e) { return e->setMemory(4096); });
    QTest::newRow("switch") << Kind{&SwitchEntry::staticMetaObject} << Kind{&SwitchEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::SwitchEntry)
                            << "Default switch"
                            << check<SwitchEntry>([](SwitchEntry* e) { return (void)e->vlans(), bool(e->switchEntryPtr()); })
                            << set<SwitchEntry>([](SwitchEntry* e) { return e->setPortCount(4); });
    QTest::newRow("hybrid netcard")
        << Kind{&HybridNetcardEntry::staticMetaObject} << Kind{&HybridNetcardEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::HybridNetcardEntry)
        << "Default hybrid card"
        << check<HybridNetcardEntry>(
               [](HybridNetcardEntry* e) { return (void)e->nodeName(), bool(e->hybridNetcardEntryPtr()); })
        << set<HybridNetcardEntry>([](HybridNetcardEntry* e) { return e->setNodeName(QStringLiteral("node-beta")); });
    QTest::newRow("wifi") << Kind{&WifiAPEntry::staticMetaObject} << Kind{&WifiAPEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::WifiAPEntry)
                          << "Default Wi-Fi AP"
                          << check<WifiAPEntry>([](WifiAPEntry* e) { return (void)e->ssid(), bool(e->wifiApEntryPtr()); })
                          << set<WifiAPEntry>([](WifiAPEntry* e) { return e->setSsid(QStringLiteral("lab")); });
    // The check throws the exception itself when the handle is null. That way the parts of kinds()
    // that expect a throw for wrong or missing data hold for this row as well.
    QTest::newRow("diode") << Kind{&DiodeEntry::staticMetaObject} << Kind{&DiodeEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::DiodeEntry)
                           << "Default diode" << check<DiodeEntry>([](DiodeEntry* e) {
                                  // A diode has no accessor of its own.
                                  if (!e->diodeEntryPtr())
                                      throw IceUtil::NullHandleException(__FILE__, __LINE__);
                                  return true;
                              })
                           << set<DiodeEntry>([](DiodeEntry* e) { return e->setName(QStringLiteral("one-way")); });
    QTest::newRow("topology gate")
        << Kind{&TopologyGateEntry::staticMetaObject} << Kind{&TopologyGateEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::TopologyGateEntry)
        << "Default topology gate"
        << check<TopologyGateEntry>(
               [](TopologyGateEntry* e) { return (void)e->network(), bool(e->topologyGateEntryPtr()); })
        << set<TopologyGateEntry>([](TopologyGateEntry* e) { return e->setNetwork(QStringLiteral("lab")); });
    // Cloning a machine entry gives a plain EntityEntry. The null default name says that this kind
    // sets no name of its own; kinds() tests it with isNull(), so an empty but non-null string
    // would not do here.
    QTest::newRow("machine") << Kind{&MachineEntry::staticMetaObject} << Kind{&EntityEntry::staticMetaObject} << Vsr::EntityEntryPtr(new Vsr::MachineEntry)
                             << QString()
                             << check<MachineEntry>(
                                    [](MachineEntry* e) { return (void)e->netcards(), bool(e->machineEntryPtr()); })
                             << set<MachineEntry>([](MachineEntry* e) { return e->setNetcards({{0, card(0, "eth0")}}); });
}

void TestKinds::kinds()
{
    QFETCH(Kind, kind);
    QFETCH(Kind, copyKind);
    QFETCH(Vsr::EntityEntryPtr, data);
    QFETCH(QString, defaultName);
    QFETCH(Check, readsData);
    QFETCH(Setter, edit);

    data->id = 42;
    // Sizes other than 128, so that the defaults have something visible to change.
    data->graphicWidth = 16;
    data->graphicHeight = 16;
    QObject parent;

    // Both invokable forms, as the entry factory calls them.
    QObject* made = kind.meta->newInstance(Q_ARG(Vsr::EntityEntryPtr, data), Q_ARG(QObject*, &parent));
    QVERIFY(made);
    QCOMPARE(made->metaObject(), kind.meta);
    QCOMPARE(made->parent(), &parent);
    QScopedPointer<QObject> orphan(kind.meta->newInstance(Q_ARG(Vsr::EntityEntryPtr, data)));
    QVERIFY(orphan);
    QVERIFY(!orphan->parent());

    EntityEntry* entry = qobject_cast<EntityEntry*>(made);
    QVERIFY(entry);
    QVERIFY(readsData(entry));
    QVERIFY(entry->isKnownKind());

    // Defaults: the entity entry's graphic size, then the kind's name.
    entry->setDefaultValues();
    QCOMPARE(entry->graphicWidth(), 128);
    QCOMPARE(entry->graphicHeight(), 128);
    if (!defaultName.isNull())
        QCOMPARE(entry->name(), defaultName);

    // A copy of the same class (a machine entry's is the entity entry's),
    // sharing nothing and owned by the caller: the source's parent going
    // does not take it along.
    entry->setEntityStatus(3);
    entry->setCloning(true);
    entry->setLocked(true);
    entry->setLockType(3);
    QScopedPointer<EntityEntry> owned(entry->clone());
    EntityEntry* copy = owned.data();
    QVERIFY(!copy->parent());
    QCOMPARE(copy->metaObject(), copyKind.meta);
    // The copy must have a Slice object of its own; the id and name compared next were copied, not
    // shared.
    QVERIFY(copy->entityEntryPtr() != data);
    QCOMPARE(copy->id(), qlonglong(42));
    QCOMPARE(copy->name(), entry->name());
    QCOMPARE(copy->entityStatus(), 3);
    QVERIFY(copy->isCloning());
    QVERIFY(copy->isLocked());
    QCOMPARE(copy->lockType(), 3);
    // No properties answer was given to this entry, so the copy has none either.
    QVERIFY(!copy->properties());
    // For a machine the copy is no MachineEntry, and the edit would get a null pointer from its
    // cast.
    if (copyKind.meta == kind.meta) {
        // The same edit on the source still changes something.
        QCOMPARE(edit(copy), 0);
        // If the two shared their data, the edit made on the copy would already be there and this
        // call would give 2.
        QCOMPARE(edit(entry), 0);
    }
    // Both the parent and the scoped pointer could delete this copy. It works because elsewhere is
    // declared after orphan and so is destroyed first, and a QObject leaves its parent's child
    // list on destruction.
    QScopedPointer<EntityEntry> elsewhere(entry->clone(orphan.data()));
    QCOMPARE(elsewhere->parent(), orphan.data());

    // Data of another kind: the handle accessor gives null, every accessor
    // of the kind throws, defaults set the graphic size and then throw.
    Vsr::WireEntryPtr wire = new Vsr::WireEntry;
    wire->name = QStringLiteral("cat6-wire");
    wire->graphicWidth = 16;
    // The constructor accepts a handle of any entity kind. The mismatch comes out only when the
    // data is read, so creating the entry must succeed here.
    QScopedPointer<QObject> wrong(kind.meta->newInstance(Q_ARG(Vsr::EntityEntryPtr, wire)));
    EntityEntry* wrongEntry = qobject_cast<EntityEntry*>(wrong.data());
    QVERIFY(throwsNullHandle([&] { readsData(wrongEntry); }));
    // A machine entry sets no defaults of its own, so nothing would throw for it on data of
    // another kind.
    if (!defaultName.isNull()) {
        QVERIFY(throwsNullHandle([&] { wrongEntry->setDefaultValues(); }));
        // The graphic size is set before the kind's own defaults are tried. The exception
        // therefore leaves the object partly changed: the width is 128 while the name is still the
        // wire's.
        QCOMPARE(wire->graphicWidth, 128);
        QCOMPARE(wire->name, QStringLiteral("cat6-wire"));
    }

    // No data: accessors throw, and so does clone.
    QScopedPointer<QObject> empty(kind.meta->newInstance(Q_ARG(Vsr::EntityEntryPtr, Vsr::EntityEntryPtr())));
    EntityEntry* emptyEntry = qobject_cast<EntityEntry*>(empty.data());
    QVERIFY(throwsNullHandle([&] { readsData(emptyEntry); }));
    // The exception comes before a copy is returned, so there is no pointer to delete here.
    QVERIFY(throwsNullHandle([&] { emptyEntry->clone(); }));
}

// A domain copy keeps domain properties and its own Slice object.
void TestKinds::domainClone()
{
    Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
    data->disks = {disk("a.qcow2")};
    DomainEntry entry(data);
    // Given to the entry as an answer would be. The copy must carry the same maxConsoles in
    // another properties object, which the comparison of the two handles shows.
    Vsr::DomainEntryPropertiesPtr properties = new Vsr::DomainEntryProperties;
    properties->maxConsoles = 4;
    entry._getPropertiesSlot(properties);

    QScopedPointer<DomainEntry> copy(entry.clone());
    QVERIFY(!copy->parent());
    const Vsr::DomainEntryPropertiesPtr copied = Vsr::DomainEntryPropertiesPtr::dynamicCast(copy->properties());
    QVERIFY(copied);
    QVERIFY(copied != properties);
    QCOMPARE(copied->maxConsoles, 4);
    QCOMPARE(copy->setDisks({disk("b.qcow2")}), 0);
    QCOMPARE(entry.disks(), QList<Vsr::Disk>{disk("a.qcow2")});
    // Writes through the handle, past any setter, so only separate Slice objects keep the source
    // unaffected.
    copy->domainEntryPtr()->immutable = true;
    QVERIFY(!entry.isImmutable());

    // Properties of another class are not kept.
    entry._getPropertiesSlot(new Vsr::SwitchEntryProperties);
    QScopedPointer<DomainEntry> second(entry.clone());
    QVERIFY(!second->properties());
}

// A switch copy keeps the implementation names, and its VLAN table is its
// own.
void TestKinds::switchClone()
{
    SwitchEntry entry(new Vsr::SwitchEntry);
    entry.setDefaultValues();
    Vsr::SwitchEntryPropertiesPtr properties = new Vsr::SwitchEntryProperties;
    properties->implementations = {{"openVSwitch", "Open vSwitch"}};
    entry._getPropertiesSlot(properties);

    QScopedPointer<SwitchEntry> copy(entry.clone());
    QCOMPARE(copy->switchTypeNames(), entry.switchTypeNames());
    QVERIFY(Vsr::SwitchEntryPropertiesPtr::dynamicCast(copy->properties()));
    // Shrinking the copy to 8 ports removes ports 8 to 15 from its table. With a shared table the
    // source would show 8 ports in VLAN 0 below instead of 16.
    QCOMPARE(copy->setPortCount(8), 0);
    QCOMPARE(entry.portCount(), 16);
    QCOMPARE(entry.vlans()[0].ports.size(), 16);
}

// An empty network is refused before the data is looked at.
void TestKinds::gateWithoutData()
{
    TopologyGateEntry entry{Vsr::EntityEntryPtr()};
    QCOMPARE(entry.setNetwork(QString()), 1);
    // A network that is not empty passes the first test, and the setter then needs the stored
    // value, which a null handle cannot give.
    QVERIFY(throwsNullHandle([&] { entry.setNetwork(QStringLiteral("lab")); }));
    QVERIFY(!entry.topologyGateEntryPtr());
}

// Gives the test a QCoreApplication without a GUI, so it runs without a display. The moc output
// has to be included after it because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestKinds)
#include "tst_vckinds.moc"
