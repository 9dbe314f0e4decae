// The steps of the entry maker per kind of entity: which pages, in which
// order, with which titles, and the pages a domain's type leaves out.
#include "EntryFixtures.h"

#include <EntryMakerPageSet.h>

#include <QtTest>

using namespace Cpn;
using namespace EntryFixtures;

// Checks the list of steps that EntryMakerPageSet derives from an entry, without opening a dialog
// or a session. Each data row carries a Maker, a callable that builds the row's entry only when
// the test body runs, so the entry can be parented to an owner on that test's stack. steps()
// compares the titles with the row's list and probes both ends of it, while domainDiskStep() looks
// at the class behind a single step.
typedef std::function<VsrClient::Entry*(QObject*)> Maker;
// Test columns store their values by metatype, so the callable needs to be declared as one. The
// macro specialises a Qt template and therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Maker)

namespace
{

Maker domainOfType(const QString& type)
{
    // The type is captured by value because the callable runs after steps_data() has returned.
    return [type](QObject* parent) {
        VsrClient::DomainEntry* entry = domain(QString(), parent);
        // The defaults go in before the type, so that they cannot replace the type the row asks
        // for.
        entry->setDefaultValues();
        entry->setDomainType(type);
        return entry;
    };
}

QStringList titles(const EntryMakerPageSet& pages)
{
    QStringList result;
    for (const auto& step : pages.steps())
        result << step.first;
    return result;
}

} // namespace

class TestEntryMakerPageSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<Maker>("maker");
        QTest::addColumn<QStringList>("titles");

        // Ten steps: the eleven of the "kv" row below without Keyboard.
        const QStringList kvm{"General", "Veslora", "Motherboard", "Disks", "Network", "CD ROMs",
                              "Boot",    "Date/Time", "USB",      "Video"};
        // The explicit Maker is needed: a bare lambda has a type of its own, which does not match
        // the column's.
        QTest::newRow("diode") << Maker([](QObject* p) { return diode(p); }) << QStringList{"General"};
        QTest::newRow("switch") << Maker([](QObject* p) { return switchEntry(p); })
                                << QStringList{"General", "Network", "VLAN"};
        QTest::newRow("Wi-Fi access point") << Maker([](QObject* p) { return wifiAP(p); })
                                            << QStringList{"General", "Network"};
        QTest::newRow("hybrid netcard") << Maker([](QObject* p) { return hybrid(p); })
                                        << QStringList{"General", "Network"};
        QTest::newRow("topology gate") << Maker([](QObject* p) { return gate(p); })
                                       << QStringList{"General", "Network"};
        // The type is left empty here, so the kvm steps have to come from the defaults alone.
        QTest::newRow("new domain") << Maker([](QObject* p) {
            VsrClient::DomainEntry* entry = domain(QString(), p);
            entry->setDefaultValues();
            return entry;
        }) << kvm;
        QTest::newRow("qemu") << domainOfType(QStringLiteral("qemu")) << kvm;
        // Nine steps: the eleven of the "kv" row without CD ROMs and Date/Time, but with Keyboard.
        const QStringList container{"General", "Veslora", "Motherboard", "Disks", "Network",
                                    "Boot",    "Keyboard", "USB",        "Video"};
        QTest::newRow("lxc") << domainOfType(QStringLiteral("lxc")) << container;
        QTest::newRow("vmware") << domainOfType(QStringLiteral("vmware")) << container;
        // Whole parts only: "kv" is not "kvm".
        QTest::newRow("kv") << domainOfType(QStringLiteral("kv"))
                            << QStringList{"General", "Veslora", "Motherboard", "Disks", "Network", "CD ROMs",
                                           "Boot",    "Date/Time", "Keyboard", "USB",   "Video"};
        QTest::newRow("a kind the wizard does not make") << Maker([](QObject* p) { return wire(p); })
                                                         << QStringList();
    }

    void steps()
    {
        QFETCH(Maker, maker);
        QFETCH(QStringList, titles);

        QObject owner;
        const EntryMakerPageSet pages(maker(&owner));
        // The leading :: reaches the helper function, which the local variable declared by QFETCH
        // hides.
        QCOMPARE(::titles(pages), titles);
        QCOMPARE(pages.count(), titles.size());
        // One past the last step gives null. For the wire row, whose list is empty, this asks for
        // index 0.
        QVERIFY(!pages.pageAt(pages.count()));
        for (int i = 0; i < pages.count(); ++i) {
            QVERIFY(pages.pageAt(i));
            QVERIFY2(!pages.steps().at(i).second.isNull(), qPrintable(titles.at(i)));
        }
    }

    // The disk step is the wizard's own page, not the properties dialog's.
    void domainDiskStep()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = domain(QString(), &owner);
        entry->setDefaultValues();
        const EntryMakerPageSet pages(entry);
        // Index 3 is "Disks" in the kvm list above. QCOMPARE on two C strings compares their text,
        // not their addresses.
        QCOMPARE(pages.pageAt(3)->className(), "Cpn::AddDiskPage");
    }
};

QTEST_MAIN(TestEntryMakerPageSet)
#include "tst_entrymakerpageset.moc"
