// CpnDialogHandler, SpoilerWidget with SpoilerFormLayout, RoundedFrame and
// DialogButtonListWidget.

#include "CpnDialogHandler.h"
#include "DialogButtonListWidget.h"
#include "RoundedFrame.h"
#include "SpoilerWidget.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace Cpn;

namespace {

// While armed, answers every message box that opens with OK, recording what
// it showed; stops watching when it goes out of scope.
struct BoxAnswerer
{
    // One entry is added to each list per answered box, so equal indexes belong to the same box.
    QStringList titles, texts;
    QList<QWidget *> parents;
    QList<Qt::TextFormat> formats;
    // Called as each box is answered.
    std::function<void()> onBox;
    QTimer timer;

    // Polling is needed because a modal box blocks the code that opened it, while timers keep
    // firing in the box's own event loop.
    void arm()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { answer(); }, Qt::UniqueConnection);
        timer.start(10);
    }
    // While no message box is the active modal widget, for instance when only the tested dialog is
    // open, the cast gives null and the tick does nothing. What the box shows is recorded before
    // the click that closes it.
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        titles << box->windowTitle();
        texts << box->text();
        parents << box->parentWidget();
        formats << box->textFormat();
        // Called while the box is still open, so a test can capture the state at the moment of the
        // warning.
        if (onBox)
            onBox();
        box->button(QMessageBox::Ok)->click();
    }
};

// The zero timer is set before exec() but fires only once the dialog's event loop runs, so
// whileOpen acts on an open dialog. The return value is the dialog's result code.
int runDialog(QDialog &dialog, const std::function<void()> &whileOpen)
{
    QTimer::singleShot(0, &dialog, whileOpen);
    return dialog.exec();
}

} // namespace

// The handler tests share a pattern: a source is deleted from inside the running dialog, a
// BoxAnswerer clicks the warning away so that exec() can return, and a QPointer shows whether the
// handler has gone as well.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void sourceDeletedWhileOpen();
    void sourceDeletedSilently();
    void addedSourceWarnsAfterItsDestruction();
    void handlerOverAList_data();
    void handlerOverAList();
    void sourceDeletedAfterClose();
    void spoilerToggles();
    void spoilerLabelsLineUp();
    void roundedFrame();
    void buttonList();
    void buttonListClear();
};

void TestDialogs::sourceDeletedWhileOpen()
{
    QDialog dialog;
    auto *source = new QObject;
    QPointer<CpnDialogHandler> handler = new CpnDialogHandler(source, &dialog, nullptr);
    handler->setMessage(QStringLiteral("Entity <b>web</b> was deleted."));
    BoxAnswerer answerer;
    const int result = runDialog(dialog, [&] {
        // Armed before the deletion, since the warning it causes would otherwise stay open and
        // keep exec() from returning.
        answerer.arm();
        delete source;
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Warning")});
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Entity <b>web</b> was deleted.")});
    // value(0) gives a default instead of reading past the end when no box was recorded, so the
    // check fails cleanly.
    QCOMPARE(answerer.parents.value(0), &dialog);
    // The message contains a <b> tag, and plain text keeps it from being read as markup.
    QCOMPARE(answerer.formats.value(0), Qt::PlainText);
    // The handler is removed by a deferred deletion. No event loop runs at this point, so such
    // deletions are delivered by hand, for any receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(handler.isNull());
}

void TestDialogs::sourceDeletedSilently()
{
    QDialog dialog;
    auto *source = new QObject;
    QPointer<CpnDialogHandler> handler = new CpnDialogHandler(source, &dialog, nullptr);
    // No BoxAnswerer is armed in this test, so a warning that opened in spite of this setting
    // would also hold up exec().
    handler->setWarningEnabled(false);
    bool boxSeen = false;
    const int result = runDialog(dialog, [&] {
        delete source;
        // Looks for a box in a later turn of the event loop, because a warning would not open from
        // inside the delete itself.
        QTimer::singleShot(0, &dialog, [&] { boxSeen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); });
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!boxSeen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(handler.isNull());
}

void TestDialogs::addedSourceWarnsAfterItsDestruction()
{
    // The warning of an added source, like the first one's, comes once the
    // source is gone, never from inside its destructor; two sources gone
    // together give one warning.
    QDialog dialog;
    auto *first = new QObject;
    auto *added = new QObject;
    auto *handler = new CpnDialogHandler(first, &dialog, nullptr);
    handler->addSource(added);
    // A null source must be accepted and ignored.
    handler->addSource(nullptr);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    bool deleted = false;
    QList<bool> deletedWhenShown;
    BoxAnswerer answerer;
    // Reads the flag when the box is shown: false would mean that it opened from inside one of the
    // deletes below, before the flag was set.
    answerer.onBox = [&] { deletedWhenShown << deleted; };
    runDialog(dialog, [&] {
        answerer.arm();
        // The added source goes first, so the single warning is triggered by it and the first
        // source's end must not add another.
        delete added;
        delete first;
        deleted = true;
    });
    // Leaves time for a second box or rejection to turn up while the answerer is still armed.
    QTest::qWait(20);
    QCOMPARE(deletedWhenShown, QList<bool>{true});
    QCOMPARE(rejected.count(), 1);
}

// "listed" is what the handler is given, "destroyed" what is deleted while the dialog is open, and
// "warnings" both the boxes and the rejections expected, 0 or 1.
void TestDialogs::handlerOverAList_data()
{
    // Positions in a list of three sources; -1 is a null entry.
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<bool>("withDialog");
    QTest::addColumn<QList<int>>("destroyed");
    QTest::addColumn<int>("warnings");
    QTest::newRow("empty list") << QList<int>{} << true << QList<int>{0} << 0;
    QTest::newRow("null entries only") << QList<int>{-1, -1} << true << QList<int>{0} << 0;
    QTest::newRow("one of several") << QList<int>{0, -1, 1} << true << QList<int>{1} << 1;
    QTest::newRow("two together") << QList<int>{0, 1} << true << QList<int>{1, 0} << 1;
    // A source listed twice may be watched twice, yet its end must give one warning.
    QTest::newRow("listed twice") << QList<int>{2, 2} << true << QList<int>{2} << 1;
    QTest::newRow("an unlisted one") << QList<int>{0, 1} << true << QList<int>{2} << 0;
    // Without a dialog there is nothing to close, so the loss of a listed source passes without a
    // warning.
    QTest::newRow("no dialog") << QList<int>{0, 1} << false << QList<int>{0} << 0;
}

void TestDialogs::handlerOverAList()
{
    QFETCH(QList<int>, listed);
    QFETCH(bool, withDialog);
    QFETCH(QList<int>, destroyed);
    QFETCH(int, warnings);

    // Any QObject-derived class will do.
    QList<QTimer *> sources{new QTimer, new QTimer, new QTimer};
    QList<QTimer *> list;
    for (int position : listed)
        list << (position < 0 ? nullptr : sources.at(position));
    QDialog dialog;
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QPointer<CpnDialogHandler> handler = new CpnDialogHandler(list, withDialog ? &dialog : nullptr, nullptr);
    handler->setMessage(QStringLiteral("Several entries"));
    const auto destroySources = [&] {
        for (int position : destroyed) {
            delete sources.at(position);
            // Cleared so that the qDeleteAll() at the end meets a null, which delete ignores, and
            // not a pointer already freed.
            sources[position] = nullptr;
        }
    };

    BoxAnswerer answerer;
    answerer.arm();
    if (withDialog) {
        const int result = runDialog(dialog, [&] {
            destroySources();
            // A dialog that nothing rejected is closed by the user.
            QTimer::singleShot(50, &dialog, &QDialog::accept);
        });
        // Where no warning is expected, the delayed accept ends the dialog, so Accepted proves
        // that nothing had rejected it before.
        QCOMPARE(result, int(warnings ? QDialog::Rejected : QDialog::Accepted));
    } else {
        destroySources();
        QTest::qWait(50);
    }
    // Builds a list with as many copies of the message as warnings are expected: none for 0, one
    // for 1.
    QCOMPARE(answerer.texts, QStringList(QVector<QString>(warnings, QStringLiteral("Several entries")).toList()));
    QCOMPARE(rejected.count(), warnings);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handler must be gone in each row, even where it had no source or no dialog to watch.
    QVERIFY(handler.isNull());
    qDeleteAll(sources);
}

void TestDialogs::sourceDeletedAfterClose()
{
    auto *dialog = new QDialog;
    auto *source = new QObject;
    QPointer<CpnDialogHandler> handler = new CpnDialogHandler(source, dialog, nullptr);
    QSignalSpy rejected(dialog, &QDialog::rejected);
    runDialog(*dialog, [&] { dialog->accept(); });
    // The dialog is already closed, so losing the source now must neither warn nor reject.
    // Deleting the dialog straight after also checks that work still pending in the handler does
    // not need it.
    delete source;
    delete dialog;
    // qWait() runs the event loop and also delivers deferred deletions, so no separate flush is
    // needed before checking the handler.
    QTest::qWait(20);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(rejected.count(), 0);
    QVERIFY(handler.isNull());
}

void TestDialogs::spoilerToggles()
{
    SpoilerWidget spoiler;
    spoiler.show();
    // isVisible() is false for a child of a hidden window, so the spoiler has to be on screen
    // before visibility says anything about the toggle.
    QVERIFY(QTest::qWaitForWindowExposed(&spoiler));
    auto *toggle = spoiler.findChild<QToolButton *>();
    auto *area = spoiler.findChild<QScrollArea *>();
    QVERIFY(toggle && area);
    QCOMPARE(toggle->text(), QStringLiteral("Show advanced properties"));
    QCOMPARE(toggle->arrowType(), Qt::RightArrow);
    QVERIFY(!area->isVisible());
    QCOMPARE(area->maximumHeight(), 250);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->arrowType(), Qt::DownArrow);
    QVERIFY(area->isVisible());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->arrowType(), Qt::RightArrow);
    QVERIFY(!area->isVisible());

    // setChecked() emits toggled() but not clicked(), and the area is expected to react to clicks
    // alone.
    toggle->setChecked(true);  // only clicks toggle it
    QVERIFY(!area->isVisible());
}

void TestDialogs::spoilerLabelsLineUp()
{
    SpoilerWidget spoiler;
    QVBoxLayout *form = spoiler.contentLayout();
    QVERIFY(form);
    // The new label and field have no parent at first; they get the spoiler's content as parent
    // when the row joins the form layout. The label is returned for the width checks.
    auto addRow = [form](const QString &text) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(text);
        row->addWidget(label);
        row->addWidget(new QLineEdit);
        form->addLayout(row);
        return label;
    };
    QList<QLabel *> labels{addRow("A"), addRow("Medium label"), addRow("Mid")};

    // Rows that do not count: a single label, a row starting with a field, and a label that is no row.
    auto *single = new QHBoxLayout;
    auto *alone = new QLabel(QStringLiteral("A label alone in its row, longer than all"));
    single->addWidget(alone);
    form->addLayout(single);
    auto *fieldFirst = new QHBoxLayout;
    auto *late = new QLabel(QStringLiteral("A label after its field, longer than all"));
    fieldFirst->addWidget(new QLineEdit);
    fieldFirst->addWidget(late);
    form->addLayout(fieldFirst);
    auto *bare = new QLabel(QStringLiteral("A bare label, not in a row, longer than all"));
    form->addWidget(bare);

    spoiler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spoiler));
    // "Medium label" is the longest of the three texts, so its size hint sets the common width.
    const int widest = labels.at(1)->sizeHint().width();
    for (QLabel *label : labels) {
        // Equal minimum and maximum fix the label's width, which makes the fields start in one
        // column.
        QCOMPARE(label->minimumWidth(), widest);
        QCOMPARE(label->maximumWidth(), widest);
    }
    // QWIDGETSIZE_MAX is the default maximum, so these labels were left alone. Their texts are
    // longer than the rest, so counting one of them would also have spoiled the common width
    // above.
    for (QLabel *label : {alone, late, bare})
        QCOMPARE(label->maximumWidth(), QWIDGETSIZE_MAX);

    QLabel *longer = addRow(QStringLiteral("A much longer label than before"));
    // The row was added after the window was shown, so the widths are aligned again only when the
    // pending layout events are handled.
    QApplication::processEvents();
    const int wider = longer->sizeHint().width();
    QVERIFY(wider > widest);
    for (QLabel *label : labels)
        QCOMPARE(label->maximumWidth(), wider);
}

void TestDialogs::roundedFrame()
{
    // The QPointers turn null when the frame deletes the widgets, which is how ownership is
    // checked after the inner block ends.
    QPointer<QWidget> title = new QLabel(QStringLiteral("Hardware"));
    QPointer<QWidget> content = new QWidget;
    {
        RoundedFrame frame(title, content, nullptr);
        QCOMPARE(title->objectName(), QStringLiteral("titleWidget"));
        QCOMPARE(content->objectName(), QStringLiteral("contentWidget"));
        QCOMPARE(title->parentWidget(), &frame);
        QCOMPARE(frame.layout()->indexOf(title), 0);
        QCOMPARE(frame.layout()->indexOf(content), 1);
        QCOMPARE(frame.layout()->spacing(), 0);
    }
    QVERIFY(title.isNull() && content.isNull());

    // With a widget missing, nothing is laid out but the given one is still owned.
    QPointer<QWidget> onlyTitle = new QLabel(QStringLiteral("Alone"));
    {
        RoundedFrame frame(onlyTitle, nullptr, nullptr);
        QCOMPARE(frame.layout()->count(), 0);
        // The object name is set only when both widgets are given, so an empty one shows that the
        // title was not set up.
        QVERIFY(onlyTitle->objectName().isEmpty());
    }
    QVERIFY(onlyTitle.isNull());
}

void TestDialogs::buttonList()
{
    DialogButtonListWidget list;
    QCOMPARE(list.objectName(), QStringLiteral("DialogButtonListWidget"));
    QVERIFY(!list.currentButton());
    QSignalSpy spy(&list, &DialogButtonListWidget::currentButtonChanged);
    QList<QToolButton *> buttons;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton;
        button->setCheckable(true);
        list.addButton(button);
        buttons << button;
        QVERIFY(button->autoRaise());
        // Buttons go in front of the trailing spacer, so their layout index equals the order in
        // which they were added.
        QCOMPARE(list.layout()->indexOf(button), i);
    }
    // The first button becomes current by itself, without a signal, so a listener has to ask for
    // the initial button.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list.currentButton(), buttons.at(0));
    QVERIFY(buttons.at(0)->isChecked());

    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QVERIFY(!buttons.at(0)->isChecked());
    QVERIFY(buttons.at(2)->isChecked());
    QCOMPARE(list.currentButton(), buttons.at(2));
    QCOMPARE(spy.count(), 1);
    // takeFirst() also empties the spy, so each following count starts again from zero.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 2);

    QTest::mouseClick(buttons.at(2), Qt::LeftButton);  // the current one again
    QVERIFY(buttons.at(2)->isChecked());
    // Clicking the current button keeps it checked but still announces it again.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 2);

    list.setCurrentButton(1);
    QCOMPARE(list.currentButton(), buttons.at(1));
    QCOMPARE(spy.takeFirst().at(0).toInt(), 1);
    // Only 0 to 2 are valid with three buttons; 7 must leave the current button alone and emit
    // nothing.
    list.setCurrentButton(7);
    QCOMPARE(list.currentButton(), buttons.at(1));
    QCOMPARE(spy.count(), 0);
}

void TestDialogs::buttonListClear()
{
    DialogButtonListWidget list;
    QPointer<QToolButton> old = new QToolButton;
    list.addButton(old);
    list.addButton(new QToolButton);
    list.clear();
    // Checked without running the event loop, so clear() has to delete the buttons at once and not
    // through a deferred deletion.
    QVERIFY(old.isNull());
    QVERIFY(!list.currentButton());
    QCOMPARE(list.layout()->count(), 1);  // the spacer stays

    QSignalSpy spy(&list, &DialogButtonListWidget::currentButtonChanged);
    auto *fresh = new QToolButton;
    fresh->setCheckable(true);
    list.addButton(fresh);
    // After clear() the list must behave like a new one, where the first button added becomes
    // current.
    QCOMPARE(list.currentButton(), fresh);
    QVERIFY(fresh->isChecked());
    list.setCurrentButton(0);
    // The one signal comes from setCurrentButton(0), which emits even though that button was
    // already current; addButton() adds none.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
}

// Widgets and modal dialogs need the full QApplication that this macro creates.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
