// ToolBar and TitleToolBar: layout of their items and the Close button.

#include "TitleToolBar.h"
#include "ToolBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

// Builds real ToolBar and TitleToolBar widgets and checks which actions they hold, in what order
// and how wide, and how the Close action comes, goes and reports a click. Each test makes its own
// bar, so no state passes from one to the next. Tests that compare positions or click a button
// first show the widget and wait until it is exposed, since the layout is settled only then.
class TestToolBars : public QObject
{
    Q_OBJECT

private slots:
    void closableToolBar();
    void closeButtonComesAndGoes();
    void spacers();
    void toolButtonStyleIsOnlyRecorded();
    void titleToolBar();
    void titleActions();
    void closableTitleToolBar();
};

void TestToolBars::closableToolBar()
{
    QWidget parent;
    // The parent on the stack owns the bar and deletes it when the test returns.
    auto *bar = new ToolBar(&parent);
    QCOMPARE(bar->height(), 34);
    QCOMPARE(bar->minimumHeight(), 34);
    QCOMPARE(bar->iconSize(), QSize(16, 16));
    QAction *close = bar->closeAction();
    QVERIFY(close);
    QCOMPARE(close->toolTip(), QStringLiteral("Close"));
    QVERIFY(!close->icon().isNull());

    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(close));
    QVERIFY(button);
    QSignalSpy spy(bar, &ToolBar::closeTriggered);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // A click only reports the wish to close. The bar stays visible, so hiding it is left to the
    // receiver of closeTriggered.
    QVERIFY(bar->isVisible());
}

void TestToolBars::closeButtonComesAndGoes()
{
    ToolBar bar;
    QAction *later = bar.addAction(QStringLiteral("later"));
    // The leading spacer first; Close was added at construction, before `later`.
    QCOMPARE(bar.actions().size(), 3);
    QCOMPARE(bar.actions().at(1), bar.closeAction());
    QCOMPARE(bar.actions().at(2), later);

    // A QPointer turns null when its object is destroyed, so the check below proves that
    // setClosable(false) deletes the action at once and does not merely take it off the bar.
    QPointer<QAction> close = bar.closeAction();
    bar.setClosable(false);
    QVERIFY(!bar.closeAction());
    QVERIFY(close.isNull());
    QCOMPARE(bar.actions().size(), 2);
    bar.setClosable(false);

    bar.setClosable(true);
    QAction *again = bar.closeAction();
    // A repeated true keeps the existing action. The bar then holds spacer, `later` and Close,
    // which is now last because it was appended anew.
    bar.setClosable(true);
    QCOMPARE(bar.closeAction(), again);
    QCOMPARE(bar.actions().size(), 3);
    QCOMPARE(bar.actions().last(), again);
}

void TestToolBars::spacers()
{
    ToolBar bar(nullptr, false, 6);
    QCOMPARE(bar.spacerWidth(), 6);
    // Equal minimum and maximum widths are what make a spacer fixed. The same widget is kept when
    // the width changes, so `leading` stays usable after setSpacerWidth.
    QWidget *leading = bar.widgetForAction(bar.actions().first());
    QCOMPARE(leading->minimumWidth(), 6);
    QCOMPARE(leading->maximumWidth(), 6);
    bar.setSpacerWidth(12);
    QCOMPARE(leading->maximumWidth(), 12);
    QCOMPARE(bar.spacerWidth(), 12);

    QWidget *gap = bar.widgetForAction(bar.addSpacer(nullptr, 10));
    QCOMPARE(gap->minimumWidth(), 10);
    QCOMPARE(gap->maximumWidth(), 10);

    // An expanding spacer pushes what follows to the right end.
    QAction *first = bar.addAction(QStringLiteral("a"));
    // A width of -1 asks for an expanding spacer, whose maximum stays at Qt's value for "no
    // limit".
    QAction *stretch = bar.addSpacer(nullptr, -1);
    QAction *last = bar.addAction(QStringLiteral("b"));
    QCOMPARE(bar.widgetForAction(stretch)->maximumWidth(), QWIDGETSIZE_MAX);
    bar.resize(400, 34);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QWidget *lastButton = bar.widgetForAction(last);
    // The 20 pixels leave room for style margins: in a bar 400 wide the right edge of "b" must lie
    // beyond 380.
    QVERIFY(bar.width() - lastButton->geometry().right() < 20);
    QVERIFY(bar.widgetForAction(first)->geometry().left() < 60);

    // Inserted before an action.
    QAction *before = bar.addSpacer(first, 3);
    QCOMPARE(bar.actions().indexOf(before) + 1, bar.actions().indexOf(first));
}

void TestToolBars::toolButtonStyleIsOnlyRecorded()
{
    ToolBar bar;
    QCOMPARE(bar.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The qualified call reads the style QToolBar itself holds, which ToolBar's own getter hides.
    const Qt::ToolButtonStyle shown = bar.QToolBar::toolButtonStyle();
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    QCOMPARE(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(bar.QToolBar::toolButtonStyle(), shown);
}

void TestToolBars::titleToolBar()
{
    TitleToolBar bar;
    QCOMPARE(bar.height(), 26);
    QVERIFY(!bar.closeAction());
    QVERIFY(bar.title().isEmpty());
    bar.setTitle(QStringLiteral("Messages"));
    QCOMPARE(bar.title(), QStringLiteral("Messages"));

    // gap, title, expanding spacer
    const QList<QAction *> actions = bar.actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(bar.widgetForAction(actions.at(0))->maximumWidth(), 2);
    auto *label = qobject_cast<QLabel *>(bar.widgetForAction(actions.at(1)));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Messages"));
    QCOMPARE(label->property("class").toString(), QStringLiteral("toolbar__title"));
    QCOMPARE(bar.widgetForAction(actions.at(2))->maximumWidth(), QWIDGETSIZE_MAX);
}

void TestToolBars::titleActions()
{
    TitleToolBar bar;
    QAction a1(QStringLiteral("a1")), a2(QStringLiteral("a2")), a3(QStringLiteral("a3"));
    QAction b(QStringLiteral("b")), c(QStringLiteral("c"));
    // True places an action after the title, false before it, and both groups keep the order of
    // the calls. Result: gap 0, b and c 1 to 2, title 3, a1 to a3 4 to 6, expanding spacer 7.
    bar.insertTitleAction(&a1, true);
    bar.insertTitleAction(&a2, true);
    bar.insertTitleAction(&a3, true);
    bar.insertTitleAction(&b, false);
    bar.insertTitleAction(&c, false);
    const QList<QAction *> actions = bar.actions();
    QCOMPARE(actions.size(), 8);
    QVERIFY(qobject_cast<QLabel *>(bar.widgetForAction(actions.at(3))));
    QCOMPARE(actions.mid(1, 2), (QList<QAction *>{&b, &c}));
    QCOMPARE(actions.mid(4, 3), (QList<QAction *>{&a1, &a2, &a3}));
    QCOMPARE(bar.widgetForAction(actions.at(7))->maximumWidth(), QWIDGETSIZE_MAX);
}

void TestToolBars::closableTitleToolBar()
{
    // Close comes after the expanding spacer: gap, title, spacer, Close. That keeps it at the
    // right end at any width.
    TitleToolBar bar(nullptr, true);
    const QList<QAction *> actions = bar.actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.last(), bar.closeAction());
    QCOMPARE(bar.widgetForAction(actions.at(2))->maximumWidth(), QWIDGETSIZE_MAX);
    bar.resize(300, 26);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY(bar.width() - bar.widgetForAction(bar.closeAction())->geometry().right() < 20);
}

QTEST_MAIN(TestToolBars)
#include "tst_toolbars.moc"
