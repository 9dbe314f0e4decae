/*
 * Checks a log model alone, then through the pane that filters, copies and scrolls its lines. The
 * model cases add messages with fixed times and read the formatted text and roles back by row. The
 * pane cases add to the same kind of model but look at the pane's proxy, list view or actions,
 * which they find by object name. Each case creates its own model, and the pane after it, so the
 * pane is destroyed first. The clipboard is shared by the whole process, so the copy case sets it
 * before use.
 */
#include "LogMessageModel.h"
#include "LogMessageWidget.h"

#include <QAction>
#include <QClipboard>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QtTest>

using namespace Cpn;

// The helpers stand in a plain private section because Qt Test would run them as cases if they
// were private slots.
class TestLogWidget : public QObject
{
    Q_OBJECT

private:
    // The date is the same for all messages and does not show in the lines, which carry only the
    // time of day.
    static QDateTime at(int h, int m, int s, int ms = 0)
    {
        return QDateTime(QDate(2026, 3, 1), QTime(h, m, s, ms));
    }
    // trigger() flips a checkable action, so it is called only when the state differs; otherwise
    // asking for "on" twice would switch it off. Unlike setChecked() it also emits triggered, as a
    // click would. The name must exist, since the result is used unchecked.
    static void setChecked(LogMessageWidget &pane, const char *name, bool checked)
    {
        QAction *action = pane.findChild<QAction *>(QString::fromLatin1(name));
        if (action->isChecked() != checked)
            action->trigger();
    }
    // Reads the proxy, not the model, so the lines come filtered and in the order the view gets
    // them.
    static QStringList visibleLines(LogMessageWidget &pane)
    {
        QStringList lines;
        for (int r = 0; r < pane.proxy()->rowCount(); ++r)
            lines << pane.proxy()->index(r, 0).data().toString();
        return lines;
    }

private slots:
    void lineFormatAndRoles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("color");
        QTest::newRow("debug") << 0 << "[09:05:02] Debug - Connection refused" << QColor(Qt::lightGray);
        QTest::newRow("warning") << 1 << "[09:05:02] Warning - Connection refused" << QColor(255, 160, 0);
        QTest::newRow("error") << 2 << "[09:05:02] Error - Connection refused" << QColor(Qt::red);
        QTest::newRow("fatal") << 3 << "[09:05:02] Fatal - Connection refused" << QColor(Qt::magenta);
        QTest::newRow("trace") << 4 << "[09:05:02] Master info - Connection refused" << QColor(Qt::cyan);
        // A number outside the known kinds is still stored and shown. Its label is empty, which
        // leaves two spaces before the hyphen, and it has no colour of its own.
        QTest::newRow("unknown kind") << 9 << "[09:05:02]  - Connection refused" << QColor();
    }

    void lineFormatAndRoles()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QFETCH(QColor, color);
        LogMessageModel model;
        // The 700 milliseconds are there to be lost in the text, which shows 02, and kept in the
        // time role, which returns them.
        model.addMessage(LogMessageItem::MessageType(type), QStringLiteral("Connection refused"), at(9, 5, 2, 700));
        const QModelIndex index = model.index(0, 0);
        QCOMPARE(index.data(Qt::DisplayRole).toString(), line);
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), color);
        QCOMPARE(index.data(Qt::UserRole).toInt(), type);
        QCOMPARE(index.data(Qt::UserRole + 1).toDateTime(), at(9, 5, 2, 700));
        QCOMPARE(index.data(Qt::UserRole + 2).toInt(), 0);
        QVERIFY(!index.data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(1, 0).data().isValid());
    }

    void noRoundingOfSeconds()
    {
        LogMessageModel model;
        // The worst case for rounding: going up by one millisecond would show 00:00:00 of the next
        // day.
        model.addMessage(LogMessageItem::Debug, QStringLiteral("x"), at(23, 59, 59, 999));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("[23:59:59] Debug - x"));
    }

    void libpngWarningIsDropped()
    {
        LogMessageModel model;
        // The text is found in the middle of a message, but only in this exact case: the capital
        // letters below let the second message through.
        model.addMessage(LogMessageItem::Warning, QStringLiteral("a libpng warning: iCCP: known incorrect sRGB profile b"), at(1, 0, 0));
        QCOMPARE(model.rowCount(), 0);
        model.addMessage(LogMessageItem::Warning, QStringLiteral("LIBPNG WARNING: iCCP: known incorrect sRGB profile"), at(1, 0, 0));
        QCOMPARE(model.rowCount(), 1);
    }

    void clearRestartsAtRowZero()
    {
        LogMessageModel model;
        // Two messages go in first so that a row counter surviving clear() would be noticed: it
        // would give the third message row 2, not 0.
        model.addMessage(LogMessageItem::Debug, QStringLiteral("one"), at(1, 0, 0));
        model.addMessage(LogMessageItem::Debug, QStringLiteral("two"), at(1, 0, 0));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        model.addMessage(LogMessageItem::Debug, QStringLiteral("three"), at(1, 0, 0));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 2).toInt(), 0);
        QVERIFY(model.index(0, 0).data().toString().endsWith(QStringLiteral("three")));
    }

    void boundedLines()
    {
        LogMessageModel model;
        model.setMaxLines(3);
        // Adding 0 to 4 with room for three drops the oldest two, so rows 0 to 2 hold 2, 3 and 4.
        for (int i = 0; i < 5; ++i)
            model.addMessage(LogMessageItem::Debug, QString::number(i), at(1, 0, 0));
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.index(0, 0).data().toString().endsWith(QStringLiteral(" - 2")));
        QVERIFY(model.index(2, 0).data().toString().endsWith(QStringLiteral(" - 4")));
    }

    void toggles()
    {
        LogMessageModel model;
        LogMessageWidget pane(&model);
        for (int type = 0; type <= 4; ++type)
            model.addMessage(LogMessageItem::MessageType(type), QStringLiteral("m%1").arg(type), at(1, 0, 0));
        QCOMPARE(pane.proxy()->rowCount(), 5);

        setChecked(pane, "action_Debug", false);
        setChecked(pane, "action_Trace", false);
        // The pattern is a character class of the types switched off. Without 0 and 4, types 1, 2
        // and 3 remain, hence three rows. It works on single characters, so it suits only types of
        // one digit.
        QCOMPARE(pane.proxy()->filterRegExp().pattern(), QStringLiteral("[^04]"));
        QCOMPARE(pane.proxy()->rowCount(), 3);

        setChecked(pane, "action_Warning", false);
        setChecked(pane, "action_Error", false);
        // Fatal has no switch in the tool bar, so its line remains when all four others are off.
        QCOMPARE(visibleLines(pane), QStringList{QStringLiteral("[01:00:00] Fatal - m3")});

        for (const char *name : {"action_Debug", "action_Warning", "action_Error", "action_Trace"})
            setChecked(pane, name, true);
        // With nothing to exclude the pattern is empty, which accepts every row.
        QCOMPARE(pane.proxy()->filterRegExp().pattern(), QString());
        const QStringList all = visibleLines(pane);
        QCOMPARE(all.size(), 5);
        for (int i = 0; i < 5; ++i)
            QVERIFY(all.at(i).endsWith(QStringLiteral("m%1").arg(i)));
    }

    void toolBarOrderAndClear()
    {
        LogMessageModel model;
        LogMessageWidget pane(&model);
        auto *toolBar = pane.findChild<QWidget *>(QStringLiteral("toolBarWidget"));
        QStringList names;
        for (QAction *action : toolBar->actions()) {
            // Actions without an object name, as a separator may be, are left out, so only the
            // order of the named ones is fixed here.
            if (!action->objectName().isEmpty())
                names << action->objectName();
        }
        QCOMPARE(names, (QStringList{"action_Debug", "action_Warning", "action_Error", "action_Trace", "action_Clear"}));

        model.addMessage(LogMessageItem::Debug, QStringLiteral("x"), at(1, 0, 0));
        pane.findChild<QAction *>(QStringLiteral("action_Clear"))->trigger();
        QCOMPARE(model.rowCount(), 0);
    }

    void copySelectedLines()
    {
        LogMessageModel model;
        LogMessageWidget pane(&model);
        for (int i = 0; i < 4; ++i)
            model.addMessage(LogMessageItem::Error, QStringLiteral("l%1").arg(i), at(2, 0, i));
        // The earlier text shows that copying with no selection empties the clipboard and does not
        // leave it alone.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keySequence(&pane, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QString());

        QItemSelectionModel *selection = pane.listView()->selectionModel();
        // Row 2 is skipped to show that a gap in the selection stays out of the text. The indexes
        // come from the proxy because that is the model the view selects in.
        for (int r : {0, 1, 3})
            selection->select(pane.proxy()->index(r, 0), QItemSelectionModel::Select);
        QTest::keySequence(&pane, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("[02:00:00] Error - l0\n[02:00:01] Error - l1\n[02:00:03] Error - l3"));
    }

    void scrollFollowsOnlyAtBottom()
    {
        LogMessageModel model;
        LogMessageWidget pane(&model);
        pane.resize(400, 120);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QScrollBar *bar = pane.listView()->verticalScrollBar();

        for (int i = 0; i < 100; ++i)
            model.addMessage(LogMessageItem::Debug, QString::number(i), at(3, 0, 0));
        // Must come before the comparison below: with no scroll range, value and maximum would
        // both be 0 and match without any scrolling.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        bar->setValue(0);
        for (int i = 0; i < 10; ++i)
            model.addMessage(LogMessageItem::Debug, QString::number(i), at(3, 0, 0));
        // A fixed wait, since a retrying check would pass at once and miss a scroll that comes
        // late.
        QTest::qWait(120);
        QCOMPARE(bar->value(), 0);

        // Lines arriving while hidden do not scroll; showing the pane does.
        pane.hide();
        model.addMessage(LogMessageItem::Debug, QStringLiteral("late"), at(3, 0, 0));
        pane.show();
        // The bar stood at 0 before the pane was hidden, so showing it goes to the end even when
        // the user had scrolled away.
        QTRY_COMPARE(bar->value(), bar->maximum());
    }
};

QTEST_MAIN(TestLogWidget)
#include "tst_logwidget.moc"
