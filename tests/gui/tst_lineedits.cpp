// ButtonLineEdit, WarningLineEdit, FilterLineEdit and ActionButtonLinker.

#include "ActionButtonLinker.h"
#include "FilterLineEdit.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "WarningLineEdit.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Cpn;

// Qt Test runs each private slot as a case, and a slot ending in _data feeds its rows to the slot
// of the same name without the suffix. The class has no fields and each case creates its own
// widgets, so a case can be run alone or moved.
class TestLineEdits : public QObject
{
    Q_OBJECT

private slots:
    void warningButtonPlacement();
    void warningFollowsFocus_data();
    void warningFollowsFocus();
    void filterClearButton();
    void filterMargins();
    void filterMark_data();
    void filterMark();
    void linkerCopiesTheAction();
    void linkerClickTriggersOnce();
    void linkerDestruction();
    void linkerRelinking();

private:
    // findChild() searches all descendants and returns the first match, or null if there is none.
    // The cases rely on an edit having a single tool button; a second one would make it unclear
    // which is tested.
    static QToolButton *button(QLineEdit *edit) { return edit->findChild<QToolButton *>(); }
};

void TestLineEdits::warningButtonPlacement()
{
    WarningLineEdit edit;
    edit.resize(200, 30);
    edit.show();
    // A child of a window that is not shown reports isVisible() as false whatever its own state,
    // so the edit has to be on screen before the button checks mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QToolButton *b = button(&edit);
    QVERIFY(b);
    QVERIFY(!b->isVisible());
    QCOMPARE(b->iconSize(), QSize(14, 14));
    edit.setButtonToolTip(QStringLiteral("Name already taken"));
    edit.setButtonVisible(true);
    QVERIFY(b->isVisible());
    QCOMPARE(b->toolTip(), QStringLiteral("Name already taken"));

    // Inside the right end, vertically centred, and the text stops before it.
    const int rightGap = edit.width() - b->geometry().right();
    // QRect::right() is left + width - 1, so a button flush with the end of the 200 pixel edit has
    // right() 199 and a gap of 1. The range therefore accepts zero to six free pixels.
    QVERIFY(rightGap > 0 && rightGap < 8);
    QVERIFY(qAbs(b->geometry().center().y() - edit.rect().center().y()) <= 2);
    QVERIFY(edit.textMargins().right() >= b->width());

    // A button positioned only once would stay where it was, and the gap would grow by the 120
    // added pixels.
    edit.resize(320, 40);
    QCOMPARE(edit.width() - b->geometry().right(), rightGap);
    QVERIFY(edit.minimumHeight() >= b->sizeHint().height());

    QSignalSpy spy(&edit, &ButtonLineEdit::buttonClicked);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestLineEdits::warningFollowsFocus_data()
{
    QTest::addColumn<bool>("follows");
    QTest::newRow("follows focus") << true;
    QTest::newRow("ignores focus") << false;
}

void TestLineEdits::warningFollowsFocus()
{
    QFETCH(bool, follows);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new WarningLineEdit;
    auto *other = new QLineEdit;
    // Tab order follows the order in which the widgets enter the window, not the order of
    // creation. Adding the plain edit first is what makes Tab lead from it to the warning edit,
    // and Backtab lead back.
    layout->addWidget(other);
    layout->addWidget(edit);
    edit->setButtonFollowsFocus(follows);
    QCOMPARE(edit->buttonFollowsFocus(), follows);
    window.show();
    // A widget has keyboard focus only while its window is active; without this wait the
    // hasFocus() checks could time out.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    QTest::keyClick(other, Qt::Key_Tab);
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(button(edit)->isVisible(), follows);
    // The button is still hidden in the "ignores focus" row. Showing it by hand gives the focus
    // loss below something it could wrongly hide, so that row expects it to stay visible while the
    // other expects it gone.
    if (!follows)
        edit->setButtonVisible(true);
    QTest::keyClick(edit, Qt::Key_Backtab);
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(button(edit)->isVisible(), !follows);
}

void TestLineEdits::filterClearButton()
{
    FilterLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QToolButton *clear = button(&edit);
    QVERIFY(!clear->isVisible());

    QTest::keyClicks(&edit, QStringLiteral("a"));
    QVERIFY(clear->isVisible());
    // Created after the typing, so the one signal counted is that of the click. Clearing in
    // several steps would raise the count.
    QSignalSpy spy(&edit, &QLineEdit::textChanged);
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(edit.text().isEmpty());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QVERIFY(!clear->isVisible());

    // setText() emits textChanged but not textEdited, so a button that reacted to user edits alone
    // would miss both of these changes.
    edit.setText(QStringLiteral("from code"));
    QVERIFY(clear->isVisible());
    edit.setText(QString());
    QVERIFY(!clear->isVisible());
}

void TestLineEdits::filterMargins()
{
    FilterLineEdit edit;
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The edit is never shown here, so the margins must be in place without a show event. Expected
    // values start from the frame width of the running style: with a frame of 2, the left margin
    // is 22.
    QCOMPARE(edit.textMargins().left(), frame + 20);
    QCOMPARE(edit.textMargins().right(), frame + button(&edit)->sizeHint().width() + 1);
    QCOMPARE(button(&edit)->iconSize(), QSize(16, 16));
}

void TestLineEdits::filterMark_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("tall edit: own size, centred") << 40 << false;
    QTest::newRow("low edit: shrunk to the contents") << 12 << true;
}

void TestLineEdits::filterMark()
{
    QFETCH(int, height);
    QFETCH(bool, shrunk);
    FilterLineEdit edit;
    edit.setMinimumSize(0, 0);
    edit.setFixedSize(200, height);
    edit.setFocusPolicy(Qt::NoFocus);  // no text cursor beside the mark
    // On plain black, whatever is light at the left end belongs to the mark. Without border and
    // padding the contents take the full height of the edit, which the low row depends on.
    edit.setStyleSheet(QStringLiteral("QLineEdit { background: black; border: none; padding: 0; }"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QImage image = edit.grab().toImage();

    // Rows and columns of the left end where the mark left light pixels.
    int top = height, bottom = -1, left = 200, right = -1;
    // The bounds start inverted, so the first light pixel replaces all four and bottom stays -1 if
    // there is none. Stopping at column 60 of 200 keeps the button at the right end out of the
    // measurement.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 60; ++x)
            if (qGray(image.pixel(x, y)) > 100) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
                left = qMin(left, x);
                right = qMax(right, x);
            }
    // Without this check a missing mark would pass the low row: -1 - 12 + 1 gives a height of -12,
    // which is less than any mark height.
    QVERIFY(bottom >= 0);
    const int markHeight = pixmapFromResource(ICON_MAGN_GLASS_14).height();
    if (shrunk) {
        QVERIFY(bottom - top + 1 < markHeight);
    } else {
        // Not an exact match, because faint or transparent outer rows of the picture stay below
        // the grey threshold and are not counted.
        QVERIFY(bottom - top + 1 <= markHeight);
        QVERIFY(qAbs((top + bottom) / 2 - height / 2) <= 2);
    }
    QVERIFY(right < edit.textMargins().left() + 2);
}

void TestLineEdits::linkerCopiesTheAction()
{
    QAction action(iconFromResource(ICON_PLAY_14), QStringLiteral("Start"));
    action.setToolTip(QStringLiteral("Start the capture"));
    action.setWhatsThis(QStringLiteral("Starts it"));
    QPushButton pushButton;
    // The checks follow at once, so the constructor itself has to copy the current state, not wait
    // for the action's next change.
    ActionButtonLinker linker(&action, &pushButton);
    QCOMPARE(pushButton.text(), QStringLiteral("Start"));
    QVERIFY(!pushButton.icon().isNull());
    QCOMPARE(pushButton.toolTip(), QStringLiteral("Start the capture"));
    QCOMPARE(pushButton.whatsThis(), QStringLiteral("Starts it"));

    action.setEnabled(false);
    QVERIFY(!pushButton.isEnabled());
    action.setVisible(false);
    QVERIFY(pushButton.isHidden());
    action.setVisible(true);
    QVERIFY(!pushButton.isHidden());
    action.setText(QStringLiteral("Stop"));
    QCOMPARE(pushButton.text(), QStringLiteral("Stop"));
    // An action that is not checkable never reports itself as checked, so this has to come before
    // setChecked().
    action.setCheckable(true);
    action.setChecked(true);
    QVERIFY(pushButton.isCheckable() && pushButton.isChecked());
}

void TestLineEdits::linkerClickTriggersOnce()
{
    QAction action(QStringLiteral("Stop"));
    QToolButton toolButton;
    ActionButtonLinker linker(&action, &toolButton);
    toolButton.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toolButton));
    QSignalSpy spy(&action, &QAction::triggered);
    QTest::mouseClick(&toolButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestLineEdits::linkerDestruction()
{
    QPushButton pushButton;
    {
        // The action dies while its linker is still in scope. The linker must reset the button,
        // which outlives both, and its own destructor then runs with the action already gone.
        auto *action = new QAction(QStringLiteral("Start"));
        ActionButtonLinker linker(action, &pushButton);
        delete action;
        QVERIFY(pushButton.text().isEmpty());
        QVERIFY(pushButton.icon().isNull());
        QVERIFY(pushButton.isHidden());
        QVERIFY(!pushButton.isEnabled());
    }
    {
        QAction action(QStringLiteral("Start"));
        // A null button is allowed; the copying then happens in setButton().
        ActionButtonLinker linker(&action, nullptr);
        auto *doomed = new QPushButton;
        linker.setButton(doomed);
        QCOMPARE(doomed->text(), QStringLiteral("Start"));
        delete doomed;
        action.setText(QStringLiteral("after the button"));  // must not reach the deleted button
        QSignalSpy spy(&action, &QAction::triggered);
        action.trigger();
        QCOMPARE(spy.count(), 1);
    }
}

void TestLineEdits::linkerRelinking()
{
    QAction action(QStringLiteral("Start"));
    QPushButton first, second;
    ActionButtonLinker linker(&action, &first);
    // The old button is cut off in both directions but not reset: its click no longer reaches the
    // action, and it keeps the text it had.
    linker.setButton(&second);
    QCOMPARE(second.text(), QStringLiteral("Start"));
    QSignalSpy spy(&action, &QAction::triggered);
    first.click();
    QCOMPARE(spy.count(), 0);
    action.setText(QStringLiteral("Stop"));
    QCOMPARE(first.text(), QStringLiteral("Start"));
    QCOMPARE(second.text(), QStringLiteral("Stop"));
    second.click();
    QCOMPARE(spy.count(), 1);

    linker.setAction(nullptr);
    QVERIFY(second.text().isEmpty());
    QVERIFY(second.isHidden());
    // click() works on a hidden button too, so hiding alone would not keep the count at 1.
    second.click();
    QCOMPARE(spy.count(), 1);

    QAction other(QStringLiteral("Other"));
    // The linker kept its button while it had no action, so setting a new action is enough to fill
    // and show it again.
    linker.setAction(&other);
    QCOMPARE(second.text(), QStringLiteral("Other"));
    QVERIFY(!second.isHidden());
}

QTEST_MAIN(TestLineEdits)
#include "tst_lineedits.moc"
