// Which pages each kind of catalog item gets, in which sections and order,
// the buttons of the page list (titles, alternating row classes, pages left
// out for some domain types), and the creation of every page class from its
// meta-object.
#include "EntryFixtures.h"

#include <GeneralPage.h>
#include <Page.h>
#include <PageList.h>
#include <PropertyPageFactory.h>

#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Cpn;

using ItemMaker = std::function<VsrClient::CatalogItem*(QObject*)>;
// Lets a std::function be stored in a QVariant, which is how QtTest keeps the cells of a data
// table. It has to stand at global scope and before the first addColumn with this type.
Q_DECLARE_METATYPE(ItemMaker)

namespace
{

// "System: General, Veslora | Other: Details", read from the list's
// headers and buttons.
QString outline(PageList& list)
{
    // Walks the children in the order they were created, so a button belongs to the last header
    // seen before it. Header "System", buttons "General" and "Options", header "Other" and button
    // "Details" give "System: General, Options | Other: Details".
    QStringList sections;
    QStringList pages;
    QString title;
    auto flush = [&] {
        // The title is null until the first header has been met, so the first flush adds no empty
        // section.
        if (!title.isNull())
            sections << title + QStringLiteral(": ") + pages.join(QStringLiteral(", "));
        pages.clear();
    };
    for (QWidget* child : list.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<QToolButton*>(child)) {
            pages << button->text();
        } else if (auto* header = qobject_cast<QLabel*>(child)) {
            flush();
            title = header->text();
        }
    }
    // A section is closed by the header that follows it; the last one has none and would be lost
    // without this call.
    flush();
    return sections.join(QStringLiteral(" | "));
}

} // namespace

class TestPageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sections_data()
    {
        QTest::addColumn<ItemMaker>("make");
        QTest::addColumn<QString>("expected");

        const QString domainOther = QStringLiteral(" | Other: Details");
        // Fixes the domain type inside a maker that takes just the parent, the shape the other
        // fixtures already have. The type is captured by value, as the maker runs long after this
        // function has returned.
        auto domain = [](const QString& type) {
            return ItemMaker([type](QObject* parent) { return EntryFixtures::domain(type, parent); });
        };
        QTest::newRow("kvm") << domain("kvm")
                             << "System: General, Veslora, Motherboard, Date/Time, Boot"
                                " | I/O Devices: CD ROMs, Network, USB, Video, Disks"
                                + domainOther;
        QTest::newRow("qemu") << domain("qemu")
                              << "System: General, Veslora, Motherboard, Date/Time, Boot"
                                 " | I/O Devices: CD ROMs, Network, USB, Video, Disks"
                                 + domainOther;
        // Compared with "kvm", Date/Time and CD ROMs are gone and Keyboard appears, so pages are
        // left out per type in both directions.
        QTest::newRow("lxc") << domain("lxc")
                             << "System: General, Veslora, Motherboard, Boot"
                                " | I/O Devices: Network, Keyboard, USB, Video, Disks"
                                + domainOther;
        QTest::newRow("vmware") << domain("vmware")
                                << "System: General, Veslora, Motherboard, Boot"
                                   " | I/O Devices: Network, Keyboard, USB, Video, Disks"
                                   + domainOther;
        // The blacklists compare whole names, case included.
        QTest::newRow("KVM") << domain("KVM")
                             << "System: General, Veslora, Motherboard, Date/Time, Boot"
                                " | I/O Devices: CD ROMs, Network, Keyboard, USB, Video, Disks"
                                + domainOther;
        QTest::newRow("switch") << ItemMaker(EntryFixtures::switchEntry)
                                << "System: General, Network, VLAN | Other: Details";
        QTest::newRow("wire") << ItemMaker(EntryFixtures::wire) << "System: General, Network | Other: Details";
        QTest::newRow("wifi") << ItemMaker(EntryFixtures::wifiAP) << "System: General, Network | Other: Details";
        QTest::newRow("gate") << ItemMaker(EntryFixtures::gate) << "System: General, Network | Other: Details";
        QTest::newRow("hybrid") << ItemMaker(EntryFixtures::hybrid) << "System: General, Network | Other: Details";
        QTest::newRow("diode") << ItemMaker(EntryFixtures::diode) << "System: General | Other: Details";
        QTest::newRow("topology") << ItemMaker(EntryFixtures::topology)
                                  << "System: General, Options | Other: Details";
        QTest::newRow("folder") << ItemMaker(EntryFixtures::folder) << "System: General";
    }

    void sections()
    {
        QFETCH(ItemMaker, make);
        QFETCH(QString, expected);

        // Owns the made item. It is declared before the page list, so the list is destroyed first
        // and does not outlive the item it was given.
        QObject owner;
        VsrClient::CatalogItem* item = make(&owner);
        // The cast gives null for an item that is not an Entry, so the list must be able to do
        // without one.
        PageList list(PropertyPageFactory::sections(item), qobject_cast<VsrClient::Entry*>(item), nullptr);
        QCOMPARE(outline(list), expected);
        QVERIFY(list.buttons().first()->isChecked());
        for (QToolButton* button : list.buttons().mid(1))
            QVERIFY(!button->isChecked());
    }

    // Buttons alternate from "even" at the top of each section, skipped
    // pages included; the filler continues the last section's rhythm.
    void rowClasses_data()
    {
        QTest::addColumn<int>("lastSectionSize");
        QTest::addColumn<QString>("filler");

        QTest::newRow("four") << 4 << "even__background";
        QTest::newRow("five") << 5 << "odd__background";
    }

    void rowClasses()
    {
        QFETCH(int, lastSectionSize);
        QFETCH(QString, filler);

        QObject owner;
        VsrClient::DomainEntry* lxc = EntryFixtures::domain(QStringLiteral("lxc"), &owner);
        PropertyPageFactory::Section first = PropertyPageFactory::sections(lxc).first();
        PropertyPageFactory::Section last = PropertyPageFactory::sections(lxc).at(1);
        // Takes one page more than the buttons wanted, because the section starts with CD ROMs,
        // which gets no button for "lxc": five pages give four buttons, and six give five.
        last.pages = last.pages.mid(0, lastSectionSize + 1);
        PageList list({first, last}, lxc, nullptr);

        QStringList classes;
        // Three letters are enough to tell "even" from "odd" and keep the rest of the class string
        // out of the comparison.
        for (QToolButton* button : list.buttons())
            classes << button->property("class").toString().left(3);
        // General, Veslora, Motherboard, (Date/Time skipped), Boot, then the
        // second section from the top.
        QStringList expected{"eve", "odd", "eve", "odd"};
        for (int i = 0; i < lastSectionSize; ++i)
            expected << (i % 2 ? "odd" : "eve");
        QCOMPARE(classes, expected);

        const QList<QWidget*> children = list.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Relies on creation order: the first child is the header of the first section and the
        // last child is the filler below the buttons.
        QCOMPARE(children.last()->property("class").toString(), filler);
        QCOMPARE(children.first()->property("class").toString(), QStringLiteral("odd__background section__header"));
    }

    void clickRequestsThePage()
    {
        QObject owner;
        VsrClient::WireEntry* wire = EntryFixtures::wire(&owner);
        PageList list(PropertyPageFactory::sections(wire), wire, nullptr);
        // Must come before the spy is made, since QSignalSpy looks up the signal's argument types
        // in its constructor and could not record the button otherwise.
        qRegisterMetaType<QToolButton*>();
        QSignalSpy requested(&list, &PageList::pageRequested);
        list.buttons().at(1)->click();
        QCOMPARE(requested.count(), 1);
        // The signal carries the page's meta-object and the button clicked; pageClass() must give
        // the same class for that button without a click, and null for no button.
        QCOMPARE(requested.first().at(0).value<const QMetaObject*>()->className(), "Cpn::WirePage");
        QCOMPARE(requested.first().at(1).value<QToolButton*>(), list.buttons().at(1));
        QCOMPARE(list.pageClass(list.buttons().at(1))->className(), "Cpn::WirePage");
        QCOMPARE(list.pageClass(nullptr), nullptr);
    }

    void unknownKind()
    {
        QCOMPARE(PropertyPageFactory::sections(QStringLiteral("::Vsr::Nothing")).size(), 0);
        // The cast selects the overload that takes an item. A missing item and an unknown kind
        // both yield no sections, and a list built from none has no buttons.
        QCOMPARE(PropertyPageFactory::sections(static_cast<VsrClient::CatalogItem*>(nullptr)).size(), 0);
        PageList list({}, nullptr, nullptr);
        QVERIFY(list.buttons().isEmpty());
    }

    void titles()
    {
        QCOMPARE(PropertyPageFactory::pageTitle(QStringLiteral("Cpn::DomainIsoPage")), QStringLiteral("CD ROMs"));
        QCOMPARE(PropertyPageFactory::pageTitle(QStringLiteral("Cpn::AddDiskPage"), QStringLiteral("Disk")),
                 QStringLiteral("Disk"));
    }

    // Every page class of the table is built through its meta-object, for
    // an item of its kind, in both modes.
    void everyPageIsCreated_data()
    {
        // Reuses the table of item kinds; its "expected" column is simply not fetched here.
        sections_data();
    }

    void everyPageIsCreated()
    {
        QFETCH(ItemMaker, make);

        QObject owner;
        VsrClient::CatalogItem* item = make(&owner);
        // Stays null for kinds other than domains and switches, so their pages must be
        // constructible without properties.
        Vsr::EntryPropertiesPtr properties;
        if (qobject_cast<VsrClient::DomainEntry*>(item))
            properties = EntryFixtures::domainProperties();
        else if (qobject_cast<VsrClient::SwitchEntry*>(item))
            properties = EntryFixtures::switchProperties();
        for (const PropertyPageFactory::Section& section : PropertyPageFactory::sections(item)) {
            for (const QMetaObject* pageClass : section.pages) {
                // indexOfClassInfo returns -1 when the class declares no such entry, so a new page
                // class without an "icon" fails here.
                QVERIFY(pageClass->indexOfClassInfo("icon") >= 0);
                for (bool creating : {false, true}) {
                    // Created without a parent, so the test owns the page; it is deleted at the
                    // end of each pass, before the item it points to.
                    std::unique_ptr<Page> page(PropertyPageFactory::createPage(
                        pageClass, item, properties, FieldFlag::ReadOnly, false, creating, nullptr));
                    QVERIFY2(page, pageClass->className());
                    // Compares the exact meta-object, so a page class that lacks its own Q_OBJECT,
                    // or a factory that builds a base class, would be noticed.
                    QCOMPARE(page->metaObject(), pageClass);
                    QCOMPARE(page->item(), item);
                    QCOMPARE(page->flags(), int(FieldFlag::ReadOnly));
                    QCOMPARE(page->isCreating(), creating);
                }
            }
        }
    }

    void notAPageClass()
    {
        // Has to precede the call that logs the warning. QtTest also fails the test if the
        // announced message does not appear, so both the text and the null result are checked.
        QTest::ignoreMessage(QtWarningMsg, "The page class QWidget has no constructor for property pages");
        QCOMPARE(PropertyPageFactory::createPage(&QWidget::staticMetaObject, nullptr, nullptr, 0, false, false,
                                                 nullptr),
                 nullptr);
    }
};

QTEST_MAIN(TestPageList)
#include "tst_pagelist.moc"
