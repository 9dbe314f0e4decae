// The page framework of the property pages: the locking rule as every
// builder applies it, what each builder writes back on validation, the
// combo box's "Default", empty and "Custom" items, refusals marked on their
// row, the slider pair, values a spin box cannot hold, and the tabs of a
// list value.
#include "EntryFixtures.h"

#include <FieldFlags.h>
#include <Page.h>
#include <SubPageContainer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Cpn;

// One element of a list of numbers; 13 is refused.
class NumberSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = int;

    // Builds a single row whose validation callback captures the row by value, so the label is
    // still at hand when the callback runs after the constructor has returned.
    NumberSubPage(int value, VsrClient::CatalogItem* item, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                  bool isDefined, bool creating, QWidget* parent)
        : SubPage(item, properties, flags, isDefined, creating, parent)
        , m_value(value)
    {
        FieldFlags fieldFlags = 0;
        FieldRow<QSpinBox> row = createSpinBoxRow(QStringLiteral("Value"), fieldFlags);
        // The range is set before the value because setValue clamps to the range in force, and a
        // fresh QSpinBox stops at 99: an element of 100 would become 99 if these two lines were
        // swapped.
        row.editor->setRange(0, 100);
        row.editor->setValue(value);
        box = row.editor;
        // Runs when the element is validated. On 13 it reports result 1 against the row's label
        // and leaves m_value alone, so the last accepted number survives; another number, such as
        // 5, is copied into m_value.
        onValidated([this, row] {
            if (box->value() == 13)
                handleResult(1, row.label);
            else
                m_value = box->value();
        });
    }

    // Returns the number accepted by the last validation, not what the box shows, so an edit
    // becomes visible here after validate() has run.
    int value() const { return m_value; }
    // The title depends on the tab's position alone, not on the element's number: index 0 gives
    // "Number 1" whatever it holds. This is what lets the tests see tabs being renumbered after a
    // close or a move.
    QString tabTitle(int index) const override { return QStringLiteral("Number %1").arg(index + 1); }
    static QString placeholderTitle() { return QStringLiteral("None"); }
    static QString placeholderText() { return QStringLiteral("No numbers"); }

    // Public so that a test can type into the element directly; set in the constructor and owned
    // by the row's widgets, not by this pointer.
    QSpinBox* box = nullptr;

private:
    int m_value;
};

// QtTest runs each private slot as a test, and a slot with a "_data" twin once per row of that
// twin. The two helpers sit in a plain private section so that they are not taken for tests.
class TestPageFramework : public QObject
{
    Q_OBJECT

private:
    // Reads the titles by index, which is the order on screen, so a dragged tab shows up at its
    // new place.
    static QStringList tabTitles(QTabWidget* tabs)
    {
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        return titles;
    }

    static QStringList items(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

private Q_SLOTS:
    // Each row gives the two sets of flags, the two states of the page and the expected outcome.
    // The flags travel as int, hence the casts, and the values of a row must follow the order of
    // the columns.
    void lockingRule_data()
    {
        QTest::addColumn<int>("fieldFlags");
        QTest::addColumn<int>("pageFlags");
        QTest::addColumn<bool>("isDefined");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<bool>("locked");

        QTest::newRow("plain") << 0 << 0 << false << false << false;
        // EditableWhenDefined on the field does not lift ReadOnly on the page, even while
        // creating: the flags are combined, and read-only wins.
        QTest::newRow("read-only page") << int(FieldFlag::EditableWhenDefined) << int(FieldFlag::ReadOnly) << false
                                        << true << true;
        QTest::newRow("read-only field") << int(FieldFlag::ReadOnly) << 0 << false << true << true;
        // The same flags as "plain"; being defined is enough to lock the field. The next row
        // differs by EditableWhenDefined alone, and that opens it again.
        QTest::newRow("defined") << 0 << 0 << true << false << true;
        QTest::newRow("defined, editable when defined") << int(FieldFlag::EditableWhenDefined) << 0 << true << false
                                                        << false;
        // CreationOnly looks at the creating argument: the same field is locked on an existing
        // item's properties and open while the item is being made.
        QTest::newRow("creation only, properties") << int(FieldFlag::CreationOnly) << 0 << false << false << true;
        QTest::newRow("creation only, creating") << int(FieldFlag::CreationOnly) << 0 << false << true << false;
    }

    // Every builder locks its editor the same way, and a locked field writes
    // nothing back.
    void lockingRule()
    {
        QFETCH(int, fieldFlags);
        QFETCH(int, pageFlags);
        QFETCH(bool, isDefined);
        QFETCH(bool, creating);
        QFETCH(bool, locked);

        // Checks the bare rule first, with page and field flags joined by hand. The widgets below
        // get them separately, so they also show that the page does this joining itself.
        QCOMPARE(isFieldLocked(fieldFlags | pageFlags, isDefined, creating), locked);

        // No item, properties or parent are given: the builders work from the getters and setters
        // alone. The page lives on the stack and takes its child widgets with it when the test
        // ends.
        Page page(nullptr, nullptr, pageFlags, isDefined, creating, nullptr);
        QStringList written;
        // Each setter logs its name and answers 2, "unchanged", so validate() succeeds and the log
        // shows which setters were called and in what order.
        auto text = page.addTextField(QStringLiteral("Text"), [] { return QStringLiteral("a"); },
                                      [&](const QString&) { written << QStringLiteral("text"); return 2; },
                                      fieldFlags);
        auto combo = page.addComboBoxField(QStringLiteral("Combo"), {QStringLiteral("a")},
                                           [] { return QStringLiteral("a"); },
                                           [&](const QString&) { written << QStringLiteral("combo"); return 2; },
                                           fieldFlags);
        auto check = page.addCheckBoxField(QStringLiteral("Check"), [] { return true; },
                                           [&](bool) { written << QStringLiteral("check"); return 2; }, fieldFlags);
        auto slider = page.addSliderField(QStringLiteral("Slider"), 1, 32, 1, [] { return 4; },
                                          [&](int) { written << QStringLiteral("slider"); return 2; }, fieldFlags);

        QCOMPARE(text.editor->isReadOnly(), locked);
        // A locked text field is made read-only but stays enabled, so its text can still be
        // selected and copied. The combo box, check box and slider are disabled instead.
        QVERIFY(text.editor->isEnabled());
        QCOMPARE(combo.editor->isEnabled(), !locked);
        QCOMPARE(check.editor->isEnabled(), !locked);
        QCOMPARE(slider.slider->isEnabled(), !locked);
        QCOMPARE(slider.editor->isReadOnly(), locked);

        // A locked page still validates: skipping a field is not a refusal.
        QVERIFY(page.validate());
        const QStringList all{QStringLiteral("text"), QStringLiteral("combo"), QStringLiteral("check"),
                              QStringLiteral("slider")};
        // Compares the order as well as the names, so setters must be called in the order in which
        // their rows were added.
        QCOMPARE(written, locked ? QStringList() : all);
    }

    // "values" is what the caller offers and "shown" is what the combo box lists, so "selected"
    // counts in "shown". "written" is what the setter gets when the user touches nothing.
    void comboField_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("written");

        QTest::newRow("a value") << QStringList{"sata", "ide"} << 0 << "ide" << QStringList{"sata", "ide"} << 1
                                 << "ide";
        // An empty string among the values is listed as "Default" but is written back as the empty
        // string, so the word itself does not reach the setter.
        QTest::newRow("default first, current empty")
            << QStringList{"", "sata"} << 0 << "" << QStringList{"Default", "sata"} << 0 << "";
        QTest::newRow("default later, current empty")
            << QStringList{"sata", "", "ide"} << 0 << "" << QStringList{"sata", "Default", "ide"} << 1 << "";
        QTest::newRow("empty choice") << QStringList{"fr", "de"} << int(FieldFlag::EmptyChoice) << ""
                                      << QStringList{"", "fr", "de"} << 0 << "";
        // EmptyChoice puts an item of its own in front, separate from "Default". With "fr" and ""
        // offered the list becomes "", "fr", "Default", which moves "fr" from index 0 to 1.
        QTest::newRow("empty choice and default")
            << QStringList{"fr", ""} << int(FieldFlag::EmptyChoice) << "fr" << QStringList{"", "fr", "Default"} << 1
            << "fr";
        // A current value that is not offered is appended and selected, here at index 2, so
        // validating an untouched page does not replace "cirrus" with "qxl".
        QTest::newRow("value missing from the list stays")
            << QStringList{"qxl", "vga"} << 0 << "cirrus" << QStringList{"qxl", "vga", "cirrus"} << 2 << "cirrus";
        // With an empty current value and no item to stand for it, the first item is selected and
        // validation does write it: the stored "" turns into "x86_64".
        QTest::newRow("no value and no default: first item")
            << QStringList{"x86_64", "i686"} << 0 << "" << QStringList{"x86_64", "i686"} << 0 << "x86_64";
        // The added "Custom" item stands for the empty value here, so "" is written and not the
        // word "Custom", and "qxl" is not picked in its place as it would be without the flag.
        QTest::newRow("custom, empty value stays empty")
            << QStringList{"qxl"} << int(FieldFlag::CustomValue) << "" << QStringList{"Custom", "qxl"} << 0 << "";
        QTest::newRow("custom, a listed value")
            << QStringList{"qxl"} << int(FieldFlag::CustomValue) << "qxl" << QStringList{"Custom", "qxl"} << 1
            << "qxl";
    }

    void comboField()
    {
        QFETCH(QStringList, values);
        QFETCH(int, flags);
        QFETCH(QString, current);
        QFETCH(QStringList, shown);
        QFETCH(int, selected);
        QFETCH(QString, written);

        Page page(nullptr, nullptr, 0, false, false, nullptr);
        QStringList received;
        // The getter copies the current value, while the setter appends to the outer list, so a
        // second call would be seen as a second entry in the comparison below.
        auto row = page.addComboBoxField(QStringLiteral("Bus"), values, [current] { return current; },
                                         [&](const QString& value) { received << value; return 0; }, flags);
        QCOMPARE(items(row.editor), shown);
        QCOMPARE(row.editor->currentIndex(), selected);
        QVERIFY(page.validate());
        QCOMPARE(received, QStringList{written});
    }

    // Choosing "Custom" empties it, and what is typed there is the value.
    void comboFieldCustomValue()
    {
        Page page(nullptr, nullptr, 0, false, false, nullptr);
        QString received;
        auto row = page.addComboBoxField(QStringLiteral("Video card"), {QStringLiteral("qxl")},
                                         [] { return QStringLiteral("qxl"); },
                                         [&](const QString& value) { received = value; return 0; },
                                         FieldFlag::CustomValue);
        QVERIFY(row.editor->isEditable());
        // The field starts on "qxl" at index 1, behind "Custom" at 0, so this is a real change of
        // selection; the check after it shows that the item's own text has been emptied too.
        row.editor->setCurrentIndex(0);
        QCOMPARE(row.editor->itemText(0), QString());
        // Changes the text in the edit line without adding or selecting an item, so validation has
        // to take what was typed rather than the text of the current item.
        row.editor->setEditText(QStringLiteral("bochs"));
        QVERIFY(page.validate());
        QCOMPARE(received, QStringLiteral("bochs"));
    }

    // A refused value marks its own row only, and the other rows are still
    // written; an unchanged value does not count as a refusal.
    void refusalMarksTheRow()
    {
        // The three setters answer 1 for refused, 2 for unchanged and 0 for written. Before the
        // first validation the page reports 2, as if nothing had changed.
        Page page(nullptr, nullptr, 0, false, false, nullptr);
        QCOMPARE(page.validationState(), 2);
        QStringList written;
        auto refused = page.addTextField(QStringLiteral("Name"), [] { return QString(); },
                                         [&](const QString&) { written << QStringLiteral("name"); return 1; });
        auto unchanged = page.addCheckBoxField(QStringLiteral("Template"), [] { return false; },
                                               [&](bool) { written << QStringLiteral("template"); return 2; });
        auto set = page.addTextField(QStringLiteral("Tags"), [] { return QString(); },
                                     [&](const QString&) { written << QStringLiteral("tags"); return 0; });

        QVERIFY(!page.validate());
        // The answers arrive as 1, 2, 0. The state must stay 1, so a later success does not cover
        // an earlier refusal.
        QCOMPARE(page.validationState(), 1);
        QCOMPARE(written, (QStringList{"name", "template", "tags"}));
        QVERIFY(EntryFixtures::isRefused(refused.label));
        QVERIFY(!EntryFixtures::isRefused(unchanged.label));
        QVERIFY(!EntryFixtures::isRefused(set.label));
        QCOMPARE(refused.label->buddy(), refused.editor);
    }

    // The slider moves in smaller steps than the spin box: a step of 10 gives 5, while a step of 1
    // stays 1 and does not fall to zero.
    void sliderField_data()
    {
        QTest::addColumn<int>("singleStep");
        QTest::addColumn<int>("sliderStep");

        QTest::newRow("step 1") << 1 << 1;
        QTest::newRow("step 10") << 10 << 5;
    }

    void sliderField()
    {
        QFETCH(int, singleStep);
        QFETCH(int, sliderStep);

        Page page(nullptr, nullptr, 0, false, false, nullptr);
        // Lies outside the range of 1 to 32, so a setter that is not called cannot pass for one
        // that wrote a valid number.
        int written = -1;
        auto row = page.addSliderField(QStringLiteral("vCPU"), 1, 32, singleStep, [] { return 4; },
                                       [&](int value) { written = value; return 0; }, 0, QStringLiteral(" cpu"));
        QCOMPARE(row.slider->singleStep(), sliderStep);
        QCOMPARE(row.slider->pageStep(), sliderStep);
        QCOMPARE(row.editor->singleStep(), singleStep);
        QCOMPARE(row.editor->suffix(), QStringLiteral(" cpu"));
        QCOMPARE(row.slider->value(), 4);
        // Moves the slider first and the spin box second, to show that each follows the other. The
        // value written is the last one set, 7, whichever of the two set it.
        row.slider->setValue(20);
        QCOMPARE(row.editor->value(), 20);
        row.editor->setValue(7);
        QCOMPARE(row.slider->value(), 7);
        QVERIFY(page.validate());
        QCOMPARE(written, 7);
    }

    // A stored value the spin box cannot hold is shown refused and never
    // written back clamped; once the user picks a value it is written.
    void outOfRangeValueIsNotClamped()
    {
        Page page(nullptr, nullptr, 0, false, false, nullptr);
        QList<int> written;
        // The getter returns 40 for a range of 1 to 32. A QSpinBox given 40 would hold 32, and
        // writing that back would change the stored value without the user having asked.
        auto row = page.addSliderField(QStringLiteral("vCPU"), 1, 32, 1, [] { return 40; },
                                       [&](int value) { written << value; return 0; });
        QVERIFY(EntryFixtures::isRefused(row.label));
        QVERIFY(row.label->toolTip().contains(QStringLiteral("40")));
        QVERIFY(!page.validate());
        QVERIFY(written.isEmpty());

        // Goes through 31 because setValue signals nothing when the value stays the same: a box
        // already clamped to 32 would not notice being set to 32, and the choice would not count
        // as the user's.
        row.editor->setValue(31);
        row.editor->setValue(32);
        QVERIFY(page.validate());
        // A single entry shows both that the refused validation wrote nothing and that the
        // intermediate 31 was not written either.
        QCOMPARE(written, QList<int>{32});
    }

    // Rows taken out with clearLayout write nothing from then on, though
    // their widgets are only deleted later; rows built in their place do.
    void clearedRowsStopWriting()
    {
        Page page(nullptr, nullptr, 0, false, false, nullptr);
        auto* rows = new QVBoxLayout;
        QStringList written;
        // QPointer turns null when the widget is destroyed, so the test can tell a row that has
        // been taken out from one that has been deleted.
        QPointer<QLineEdit> old = page.addTextField(QStringLiteral("Days"), [] { return QStringLiteral("1"); },
                                                    [&](const QString&) { written << QStringLiteral("old"); return 0; },
                                                    0, rows)
                                      .editor;
        Page::clearLayout(rows);
        QVERIFY(old);
        page.addCheckBoxField(QStringLiteral("Negative offset"), [] { return false; },
                              [&](bool) { written << QStringLiteral("new"); return 0; }, 0, rows);
        // Validates in the gap between clearing and deletion, while the old line edit still
        // exists; its setter must already be disconnected from the page by then.
        QVERIFY(page.validate());
        QCOMPARE(written, QStringList{"new"});
        // Objects passed to deleteLater wait for an event loop, and none is running here, so the
        // deferred deletions are delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        // The layout was created without a parent, so the test deletes it. Deleting a layout
        // leaves the widgets it arranged alone.
        delete rows;
    }

    void subPageTabs()
    {
        using Container = SubPageContainer<NumberSubPage>;
        Page page(nullptr, nullptr, 0, false, false, nullptr);
        QList<int> stored{1, 2, 3};
        int answer = 0;
        // Both lambdas work on the local list, so "stored" shows what the last validation handed
        // over, and "answer" lets the test choose the setter's result later. The last argument is
        // the maximum; with 0, three elements still leave an add button.
        Container* tabs = page.addSubPageList<NumberSubPage>([&] { return stored; },
                                                             [&](const QList<int>& list) {
                                                                 stored = list;
                                                                 return answer;
                                                             },
                                                             0, 0);
        QCOMPARE(tabTitles(tabs), (QStringList{"Number 1", "Number 2", "Number 3"}));
        QVERIFY(tabs->tabsClosable());
        QVERIFY(tabs->isMovable());
        QVERIFY(tabs->addButton());

        // Closing the middle tab renumbers; dragging a tab does too.
        Q_EMIT tabs->tabCloseRequested(1);
        QCOMPARE(tabTitles(tabs), (QStringList{"Number 1", "Number 2"}));
        // The titles are the same before and after the move, as they follow position. The order
        // shows in the stored list: closing the 2 leaves 1, 3 and the move makes it 3, 1.
        tabs->tabBar()->moveTab(0, 1);
        QCOMPARE(tabTitles(tabs), (QStringList{"Number 1", "Number 2"}));
        QVERIFY(page.validate());
        QCOMPARE(stored, (QList<int>{3, 1}));

        // A refusing element becomes the current tab; the others are kept.
        tabs->setCurrentIndex(0);
        tabs->subPages().at(1)->box->setValue(13);
        QVERIFY(!page.validate());
        QCOMPARE(tabs->currentIndex(), 1);

        // The last tab closed brings the placeholder, which cannot be closed;
        // adding an element removes it.
        tabs->subPages().at(1)->box->setValue(5);
        Q_EMIT tabs->tabCloseRequested(1);
        Q_EMIT tabs->tabCloseRequested(0);
        QVERIFY(tabs->isShowingPlaceholder());
        QCOMPARE(tabTitles(tabs), QStringList{"None"});
        QVERIFY(!tabs->tabsClosable());
        // The placeholder is a tab but not an element: the setter receives an empty list.
        QVERIFY(page.validate());
        QCOMPARE(stored, QList<int>());
        tabs->addButton()->click();
        QVERIFY(!tabs->isShowingPlaceholder());
        QCOMPARE(tabTitles(tabs), QStringList{"Number 1"});
        QVERIFY(tabs->tabsClosable());
        QVERIFY(page.validate());
        // An element added with the button starts at 0, and that number is written without the
        // user editing it.
        QCOMPARE(stored, QList<int>{0});

        // The setter's refusal is the page's.
        answer = 1;
        QVERIFY(!page.validate());
    }

    // The add button goes once the list holds its maximum, and comes back
    // when an element is closed.
    void subPageMaximum()
    {
        Page page(nullptr, nullptr, 0, false, false, nullptr);
        auto* tabs = page.addSubPageList<NumberSubPage>([] { return QList<int>{1}; },
                                                        [](const QList<int>&) { return 0; }, 0, 2);
        // isVisible() is false for a child of a window that has not been shown, so without this
        // line the checks for a visible button would fail.
        page.show();
        QVERIFY(tabs->addButton()->isVisible());
        tabs->addButton()->click();
        QCOMPARE(tabs->count(), 2);
        QVERIFY(!tabs->addButton()->isVisible());
        // Calls the container directly, past the hidden button: the maximum of 2 is kept by
        // addSubPage itself, and the count stays 2.
        tabs->addSubPage();
        QCOMPARE(tabs->count(), 2);
        Q_EMIT tabs->tabCloseRequested(0);
        QVERIFY(tabs->addButton()->isVisible());

        // A list can also start at its maximum, with no click or signal to hide the button, so the
        // limit has to be applied when the list is built.
        auto* full = page.addSubPageList<NumberSubPage>([] { return QList<int>{1, 2}; },
                                                        [](const QList<int>&) { return 0; }, 0, 2);
        QVERIFY(!full->addButton()->isVisible());
    }

    // Three ways to lock a list: by its own flag, by the page's flag, and by the item being
    // defined. Only the second keeps the setter from being called.
    void lockedSubPageList_data()
    {
        QTest::addColumn<int>("listFlags");
        QTest::addColumn<int>("pageFlags");
        QTest::addColumn<bool>("isDefined");

        QTest::newRow("read-only list") << int(FieldFlag::ReadOnly) << 0 << false;
        QTest::newRow("read-only page") << int(FieldFlag::EditableWhenDefined) << int(FieldFlag::ReadOnly) << false;
        QTest::newRow("defined") << 0 << 0 << true;
    }

    // A locked list has no add button and no closable or movable tabs, even
    // when empty; a read-only page writes nothing back, while a list that is
    // only fixed in length still hands its elements to the setter.
    void lockedSubPageList()
    {
        QFETCH(int, listFlags);
        QFETCH(int, pageFlags);
        QFETCH(bool, isDefined);

        Page page(nullptr, nullptr, pageFlags, isDefined, false, nullptr);
        // Shared by both lists, so 2 means one call for each, the empty one included.
        int calls = 0;
        auto* tabs = page.addSubPageList<NumberSubPage>([] { return QList<int>{1}; },
                                                        [&](const QList<int>&) { ++calls; return 2; }, listFlags, 0);
        auto* empty = page.addSubPageList<NumberSubPage>([] { return QList<int>(); },
                                                         [&](const QList<int>&) { ++calls; return 2; }, listFlags, 0);
        for (auto* list : {tabs, empty}) {
            // The pointer itself is null here, unlike at the maximum, where the button exists and
            // is merely hidden. Code that uses addButton() has to allow for both.
            QVERIFY(!list->addButton());
            QVERIFY(!list->tabsClosable());
            QVERIFY(!list->isMovable());
        }
        QVERIFY(empty->isShowingPlaceholder());
        QVERIFY(page.validate());
        // Tests the page's flag and not the list's: the "read-only list" row expects 2 calls,
        // since the flag on the list fixes its length but leaves the hand-over to the setter in
        // place.
        QCOMPARE(calls, pageFlags & FieldFlag::ReadOnly ? 0 : 2);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestPageFramework)
#include "tst_pageframework.moc"
