// The machine pages of a domain: memory in its unit, processors and CPU
// flags, the guest clock, keyboard and video; what they show, what they
// write back and what a read-only page leaves alone.
#include "EntryFixtures.h"

#include <KeyboardPage.h>
#include <MotherBoardPage.h>
#include <TimePage.h>
#include <VideoPage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// Sets the defaults before the type, so the type asked for stands whatever the defaults put there.
// The tests pass a local QObject as parent and declare it ahead of the pages, so it outlives the
// pages that hold this raw pointer.
VsrClient::DomainEntry* newDomain(const QString& type, QObject* parent)
{
    VsrClient::DomainEntry* entry = domain(type, parent);
    entry->setDefaultValues();
    entry->setDomainType(type);
    return entry;
}

// Builds a page the way the tests need it: editable and undefined unless told otherwise. The
// default properties are fetched anew on each call, so a test that changes them has to pass its
// own object in, as memoryRange does. The unique_ptr deletes the page.
template <typename P>
std::unique_ptr<P> makePage(VsrClient::DomainEntry* entry, FieldFlags flags = 0, bool isDefined = false,
                            Vsr::EntryPropertiesPtr properties = domainProperties())
{
    return std::make_unique<P>(entry, properties, flags, isDefined, false, nullptr);
}

// The offset counts seconds, so 150 days are passed as 150 * 86400.
Vsr::ClockSetting clockSetting(Vsr::ClockMode mode, qint64 offset)
{
    Vsr::ClockSetting clock;
    clock.mode = mode;
    clock.offset = offset;
    return clock;
}

// Finds a radio button by its exact text and returns null when the page has none.
// lockedPagesWriteNothing relies on that null for pages without a UTC button; the clock tests use
// the result directly.
QRadioButton* modeButton(QWidget* page, const QString& text)
{
    for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Everything these pages may write, as one comparable text.
QString machineState(VsrClient::DomainEntry* entry)
{
    // Flags and numbers become text and are joined with a bar, so one QCOMPARE covers them all and
    // prints both states when they differ. A field that a page starts to write has to be added
    // here, or lockedPagesWriteNothing will not notice it.
    const Vsr::ClockSetting clock = entry->clock();
    return QStringList{QString::number(entry->memory()), QString::number(entry->vcpuCount()),
                       entry->architecture().architecture, entry->architecture().machine,
                       QString::number(entry->isAcpiEnabled()), QString::number(entry->isPaeEnabled()),
                       QString::number(entry->isApicEnabled()), QString::number(entry->isNodeCpuMimicked()),
                       QString::number(entry->isVirtualizationExposed()), QString::number(int(clock.mode)),
                       QString::number(clock.offset), entry->keyboardLayout(), entry->videoCard()}
        .join(QLatin1Char('|'));
}

// Changes every editor of the page the way a user could if it were open.
void touchEverything(QWidget* page)
{
    // Setters called from code work on disabled widgets too, which is how a locked page can be
    // given changed editors. A box already at its minimum goes one up, so a value of 1 in a range
    // from 1 becomes 2 and any other value becomes 1.
    for (QSpinBox* box : page->findChildren<QSpinBox*>())
        box->setValue(box->value() == box->minimum() ? box->minimum() + 1 : box->minimum());
    // QDoubleSpinBox does not derive from QSpinBox, so the loop above misses it. 1.00 becomes 2.00
    // here; a box at its maximum would clamp and keep its value.
    for (QDoubleSpinBox* box : page->findChildren<QDoubleSpinBox*>())
        box->setValue(box->value() + 1);
    // An empty combo box has a count of 0 and gets index -1, which Qt takes as no selection.
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        combo->setCurrentIndex(combo->count() - 1);
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->setChecked(!box->isChecked());
    // A spin box or time edit has a line edit of its own as a child. Those are skipped, as their
    // text belongs to the number or time; the line edit inside an editable combo box has the combo
    // box as parent and is changed.
    for (QLineEdit* line : page->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
            line->setText(QStringLiteral("changed"));
    }
    // This matches time editors but not a plain QDateTimeEdit, which is the base class.
    for (QTimeEdit* time : page->findChildren<QTimeEdit*>())
        time->setTime(QTime(3, 4, 5));
}

} // namespace

// Each test function makes its own owner, entry and pages, so none depends on another having run.
// The usual path is to fill an entry, build a page from it, change the editors, call validate()
// and then read the entry, since validate() is the step that writes. Tests of stored values that
// do not fit check that validate() returns false and the entry keeps its value.
class TestDomainPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Memory is shown in the largest unit that keeps it at 1 or more; below
    // 1 MiB it stays in kiB, and applying untouched writes the stored value.
    void memoryShown_data()
    {
        // The stored memory counts kiB: 2097152 / 1048576 gives the 2.0 GiB of the first row.
        QTest::addColumn<int>("memory");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");

        QTest::newRow("2 GiB") << 2097152 << 2.0 << "GiB";
        QTest::newRow("1.5 GiB") << 1572864 << 1.5 << "GiB";
        QTest::newRow("512 MiB") << 524288 << 512.0 << "MiB";
        QTest::newRow("below 1 MiB") << 512 << 512.0 << "kiB";
        // 1000000 / 1024 is 976.5625, which two decimals show as 976.56. Computed back from the
        // box it would be about 999997, so this row fails if an untouched page writes what it
        // shows and not what was stored.
        QTest::newRow("not a round number") << 1000000 << 976.56 << "MiB";
    }

    void memoryShown()
    {
        QFETCH(int, memory);
        QFETCH(double, value);
        QFETCH(QString, unit);

        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        entry->setMemory(memory);
        auto page = makePage<MotherBoardPage>(entry);
        auto* box = page->findChild<QDoubleSpinBox*>();
        // The page has another combo box for the architecture, so the search is held to direct
        // children to get the one for the unit.
        auto* units = page->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(box->value(), value);
        QCOMPARE(box->decimals(), 2);
        QVERIFY(units);
        QCOMPARE(units->currentText(), unit);
        // Nothing was edited, so the entry has to come out of validate() with exactly the memory
        // it went in with.
        QVERIFY(page->validate());
        QCOMPARE(entry->memory(), memory);
    }

    void memoryEdited_data()
    {
        QTest::addColumn<int>("memory");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("written");

        // The written value is the shown one times the unit's size in kiB: 3.0 * 1048576 =
        // 3145728, and 768 * 1024 = 786432 for MiB. The last row has a factor of 1.
        QTest::newRow("3 GiB") << 1048576 << "GiB" << 3.0 << 3145728;
        QTest::newRow("1.5 GiB") << 1048576 << "GiB" << 1.5 << 1572864;
        QTest::newRow("768 MiB") << 1048576 << "MiB" << 768.0 << 786432;
        QTest::newRow("kiB kept as kiB") << 512 << "kiB" << 640.0 << 640;
    }

    void memoryEdited()
    {
        QFETCH(int, memory);
        QFETCH(QString, unit);
        QFETCH(double, value);
        QFETCH(int, written);

        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        entry->setMemory(memory);
        auto page = makePage<MotherBoardPage>(entry);
        auto* units = page->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        // The unit goes first because it sets the range of the box and the meaning of the number
        // entered next.
        units->setCurrentText(unit);
        // A combo box that is not editable ignores a text it does not list, so this check shows
        // that the unit was really offered.
        QCOMPARE(units->currentText(), unit);
        page->findChild<QDoubleSpinBox*>()->setValue(value);
        QVERIFY(page->validate());
        QCOMPARE(entry->memory(), written);
    }

    // The unit sets the range; a stored memory above the platform's limit is
    // shown refused and not written back as the limit.
    void memoryRange()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        Vsr::DomainEntryPropertiesPtr properties =
            Vsr::DomainEntryPropertiesPtr::dynamicCast(domainProperties());
        // 4194304 kiB is 4096 MiB or 4 GiB, the two maximums expected below. Both pages of this
        // test are given this same properties object.
        properties->maxMemory = 4194304;
        auto page = makePage<MotherBoardPage>(entry, 0, false, properties);
        auto* box = page->findChild<QDoubleSpinBox*>();
        auto* units = page->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        units->setCurrentText(QStringLiteral("MiB"));
        QCOMPARE(box->maximum(), 4096.0);
        units->setCurrentText(QStringLiteral("GiB"));
        QCOMPARE(box->maximum(), 4.0);

        // 8388608 kiB is 8 GiB, twice the limit. A spin box can only clamp that to 4, so
        // validate() has to return false, or the entry would lose half its memory by being opened
        // and applied.
        entry->setMemory(8388608);
        auto tooLarge = makePage<MotherBoardPage>(entry, 0, false, properties);
        QVERIFY(isRefused(labelNamed(tooLarge.get(), "Memory")));
        QVERIFY(!tooLarge->validate());
        QCOMPARE(entry->memory(), 8388608);
    }

    void virtualCpus()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        auto page = makePage<MotherBoardPage>(entry);
        auto* cpus = page->findChild<QSpinBox*>();
        // The range is checked before the edit because setValue clamps to it without a word.
        QCOMPARE(cpus->minimum(), 1);
        QCOMPARE(cpus->maximum(), 32);
        cpus->setValue(4);
        QVERIFY(page->validate());
        QCOMPARE(entry->vcpuCount(), 4);
    }

    // Exposing virtualization needs the node's CPU mimicked: the page checks
    // and locks "Mimic node CPU" while "Expose" is checked, and stores both.
    void exposeNeedsMimic()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        auto page = makePage<MotherBoardPage>(entry);
        auto* mimic = editor<QCheckBox>(page.get(), "Mimic node CPU");
        auto* expose = editor<QCheckBox>(page.get(), "Expose virtualization capabilities");
        QVERIFY(mimic->isEnabled());
        // Checking the box from code emits its toggled signal, so the link between the two boxes
        // can be tested without a mouse click.
        expose->setChecked(true);
        QVERIFY(mimic->isChecked());
        QVERIFY(!mimic->isEnabled());
        QVERIFY(page->validate());
        QVERIFY(entry->isNodeCpuMimicked());
        QVERIFY(entry->isVirtualizationExposed());
        expose->setChecked(false);
        QVERIFY(mimic->isEnabled());
        // Unchecking "Expose" gives "Mimic node CPU" back to the user but leaves it checked, so a
        // choice the user may want to keep is not undone.
        QVERIFY(mimic->isChecked());

        // The entry still stores "Expose" as true, because validate() ran before the box was
        // unchecked, so this defined page opens with it checked. Unchecking it takes the path that
        // unlocks "Mimic node CPU" on an open page; on a locked page that path must leave the box
        // disabled.
        auto locked = makePage<MotherBoardPage>(entry, 0, true);
        editor<QCheckBox>(locked.get(), "Expose virtualization capabilities")->setChecked(false);
        QVERIFY(!editor<QCheckBox>(locked.get(), "Mimic node CPU")->isEnabled());
    }

    void newDomainDefaults()
    {
        QObject owner;
        // The entry is not touched after newDomain, so the values below are the entry's defaults
        // as the page shows them. The owner keeps it alive, as no pointer to it is held here.
        auto page = makePage<MotherBoardPage>(newDomain(QStringLiteral("kvm"), &owner));
        QCOMPARE(page->findChild<QDoubleSpinBox*>()->value(), 1.0);
        QCOMPARE(page->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->currentText(),
                 QStringLiteral("GiB"));
        QCOMPARE(page->findChild<QSpinBox*>()->value(), 1);
        for (const char* flag : {"ACPI", "PAE", "APIC"})
            QVERIFY(editor<QCheckBox>(page.get(), flag)->isChecked());
        QVERIFY(!editor<QCheckBox>(page.get(), "Mimic node CPU")->isChecked());
        QCOMPARE(editor<QComboBox>(page.get(), "Architecture: ")->currentText(), QStringLiteral("x86_64"));
    }

    // Offset: days, time of day and sign make one signed number of seconds.
    void clockOffset_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<qint64>("offset");

        // One day is 86400 seconds and 2:30:15 is 7200 + 1800 + 15 = 9015, together 95415; the
        // check box only turns the sign.
        QTest::newRow("negative") << 1 << QTime(2, 30, 15) << true << qint64(-95415);
        QTest::newRow("positive") << 1 << QTime(2, 30, 15) << false << qint64(95415);
        // Zero is tested without the sign, since a stored 0 cannot tell the second page that
        // "Negative offset" was checked.
        QTest::newRow("zero") << 0 << QTime(0, 0) << false << qint64(0);
        // 99 days and 23:59:59 fill both editors: 99 * 86400 + 86399 = 8639999 seconds.
        QTest::newRow("largest") << 99 << QTime(23, 59, 59) << true << qint64(-(99 * 86400 + 86399));
    }

    void clockOffset()
    {
        QFETCH(int, days);
        QFETCH(QTime, time);
        QFETCH(bool, negative);
        QFETCH(qint64, offset);

        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        auto page = makePage<TimePage>(entry);
        // The offset editors belong to this mode, and clockModes checks that "Days" is gone in the
        // others, so the mode is chosen before they are looked up.
        modeButton(page.get(), "Offset")->click();
        editor<QSpinBox>(page.get(), "Days")->setValue(days);
        editor<QTimeEdit>(page.get(), "Hours")->setTime(time);
        editor<QCheckBox>(page.get(), "Negative offset")->setChecked(negative);
        QVERIFY(page->validate());
        QCOMPARE(int(entry->clock().mode), int(Vsr::OFFSET));
        QCOMPARE(qint64(entry->clock().offset), offset);

        // And shown again as entered.
        auto again = makePage<TimePage>(entry);
        QVERIFY(modeButton(again.get(), "Offset")->isChecked());
        QCOMPARE(editor<QSpinBox>(again.get(), "Days")->value(), days);
        QCOMPARE(editor<QTimeEdit>(again.get(), "Hours")->time(), time);
        QCOMPARE(editor<QCheckBox>(again.get(), "Negative offset")->isChecked(), negative);
    }

    // More days than the box holds are not cut to 99 behind the user's back.
    void clockOffsetBeyondDays()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        // 150 days are 12960000 seconds. A box that stops at 99 cannot show them, so validate()
        // must return false and leave the entry as it is.
        entry->setClock(clockSetting(Vsr::OFFSET, 150 * 86400));
        auto page = makePage<TimePage>(entry);
        QVERIFY(isRefused(labelNamed(page.get(), "Days")));
        QVERIFY(!page->validate());
        QCOMPARE(qint64(entry->clock().offset), qint64(150 * 86400));
    }

    void clockModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("explained");

        QTest::newRow("UTC") << "UTC" << int(Vsr::UTC) << true;
        QTest::newRow("local time") << "Local time" << int(Vsr::LOCALTIME) << true;
        QTest::newRow("manual") << "Manual" << int(Vsr::MANUAL) << false;
    }

    // UTC and local time drop the offset; manual keeps the date as seconds
    // since the epoch.
    void clockModes()
    {
        QFETCH(QString, mode);
        QFETCH(int, stored);
        QFETCH(bool, explained);

        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        // The entry starts with an offset other than 0, so that the expected 0 for UTC and local
        // time proves it was dropped.
        entry->setClock(clockSetting(Vsr::OFFSET, -95415));
        auto page = makePage<TimePage>(entry);
        modeButton(page.get(), mode)->click();
        // Editors removed with deleteLater() stay children of the page until their deferred delete
        // is processed, and no event loop runs here. Without this call the search for "Days" could
        // still find the old label.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!labelNamed(page.get(), "Days"));
        QLabel* explanation = nullptr;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1String("<p>A domain stores the time")))
                explanation = label;
        }
        QVERIFY(explanation);
        // The page is never shown, so isVisible() would be false for every label; isHidden() tells
        // whether the label itself was hidden.
        QCOMPARE(!explanation->isHidden(), explained);
        if (mode == QLatin1String("Manual")) {
            // QTimeEdit and QDateEdit are QDateTimeEdits as well, so the search stays with the
            // page's direct children to find the date editor of the manual mode.
            auto* date = page->findChild<QDateTimeEdit*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(date);
            // The date is given in UTC, so the instant is the same in whatever time zone the test
            // runs: noon on 29 February 2024 is 1709208000 seconds after the epoch.
            date->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::UTC));
        }
        QVERIFY(page->validate());
        QCOMPARE(int(entry->clock().mode), stored);
        QCOMPARE(qint64(entry->clock().offset), mode == QLatin1String("Manual") ? qint64(1709208000) : qint64(0));
    }

    void keyboardAndVideo()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("lxc"), &owner);
        entry->setKeyboardLayout(QStringLiteral("fr"));
        auto keyboard = makePage<KeyboardPage>(entry);
        auto* layouts = editor<QComboBox>(keyboard.get(), "Keyboard layout");
        QCOMPARE(comboItems(layouts), (QStringList{QString(), "fr", "de"}));
        QCOMPARE(layouts->currentText(), QStringLiteral("fr"));
        // Index 0 is the empty item, so choosing it has to clear the stored "fr" and not leave it
        // in place.
        layouts->setCurrentIndex(0);
        QVERIFY(keyboard->validate());
        QCOMPARE(entry->keyboardLayout(), QString());

        auto video = makePage<VideoPage>(entry);
        auto* cards = editor<QComboBox>(video.get(), "Video card");
        QVERIFY(!cards->isEditable());
        cards->setCurrentText(QStringLiteral("vga"));
        QVERIFY(video->validate());
        QCOMPARE(entry->videoCard(), QStringLiteral("vga"));
    }

    // qemu takes a typed card model; another type keeps a card the platform
    // no longer lists visible instead of writing it away.
    void videoCardOutsideTheList_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("editable");

        QTest::newRow("qemu") << "qemu" << true;
        QTest::newRow("kvm") << "kvm" << false;
    }

    void videoCardOutsideTheList()
    {
        QFETCH(QString, type);
        QFETCH(bool, editable);

        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(type, &owner);
        // This card is not in the list the page offers. Both types have to show it and, after
        // validate(), still store it.
        entry->setVideoCard(QStringLiteral("bochs"));
        auto page = makePage<VideoPage>(entry);
        auto* cards = editor<QComboBox>(page.get(), "Video card");
        QCOMPARE(cards->isEditable(), editable);
        QCOMPARE(cards->currentText(), QStringLiteral("bochs"));
        QVERIFY(page->validate());
        QCOMPARE(entry->videoCard(), QStringLiteral("bochs"));
        if (editable) {
            // Typing leaves the current index at 0, so the item and the text now differ. A page
            // that wrote the selected item and not the text would store the first listed card
            // here.
            cards->setCurrentIndex(0);
            cards->setEditText(QStringLiteral("ramfb"));
            QVERIFY(page->validate());
            QCOMPARE(entry->videoCard(), QStringLiteral("ramfb"));
        }
    }

    // Without the domain's properties these pages cannot be built.
    void needDomainProperties()
    {
        QObject owner;
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("kvm"), &owner);
        // These properties are of another type than the domain's, so the cast to domain properties
        // gives a null handle. Ice throws NullHandleException when such a handle is dereferenced,
        // just as for the nullptr passed below.
        Vsr::EntryPropertiesPtr wrong = new Vsr::EntityEntryProperties;
        QVERIFY_EXCEPTION_THROWN(makePage<MotherBoardPage>(entry, 0, false, wrong), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(makePage<KeyboardPage>(entry, 0, false, nullptr), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(makePage<VideoPage>(entry, 0, false, nullptr), IceUtil::NullHandleException);
    }

    // A read-only page, or a defined domain, writes nothing whatever the
    // editors hold.
    void lockedPagesWriteNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("isDefined");

        // Each page gets two rows, so either lock is tested without the other: the read-only flag
        // on an undefined domain, and a defined domain with no flags.
        for (const char* page : {"motherboard", "time", "keyboard", "video"}) {
            QTest::addRow("%s read-only", page) << page << int(FieldFlag::ReadOnly) << false;
            QTest::addRow("%s defined", page) << page << 0 << true;
        }
    }

    void lockedPagesWriteNothing()
    {
        QFETCH(QString, page);
        QFETCH(int, flags);
        QFETCH(bool, isDefined);

        QObject owner;
        // With qemu the video card can be typed, so touchEverything also reaches a line edit on
        // that page.
        VsrClient::DomainEntry* entry = newDomain(QStringLiteral("qemu"), &owner);
        // The hour of offset puts the time page in offset mode, with editors to change, and makes
        // a switch to UTC show in the compared text.
        entry->setClock(clockSetting(Vsr::OFFSET, 3600));
        // Taken before the page is built, so a write by its constructor would be caught as well.
        const QString before = machineState(entry);
        std::unique_ptr<Page> built;
        if (page == QLatin1String("motherboard"))
            built = makePage<MotherBoardPage>(entry, flags, isDefined);
        else if (page == QLatin1String("time"))
            built = makePage<TimePage>(entry, flags, isDefined);
        else if (page == QLatin1String("keyboard"))
            built = makePage<KeyboardPage>(entry, flags, isDefined);
        else
            built = makePage<VideoPage>(entry, flags, isDefined);
        // Pages without radio buttons pass this loop with nothing to check.
        for (QRadioButton* button : built->findChildren<QRadioButton*>())
            QVERIFY(!button->isEnabled());
        touchEverything(built.get());
        // click() does nothing on a disabled button, so setChecked() is needed to change the mode
        // of a locked page.
        if (auto* utc = modeButton(built.get(), "UTC"))
            utc->setChecked(true);
        // A locked page has nothing to refuse: validate() returns true even with the text
        // "changed" in its editors.
        QVERIFY(built->validate());
        QCOMPARE(machineState(entry), before);
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestDomainPages)
#include "tst_domainpages.moc"
