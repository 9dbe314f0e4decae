// The administration's groups and API keys pages end to end, in a GUI
// session logged in to the local platform master as its administrator:
// the filter field is a fixed, case-insensitive string over the listed
// columns; rows that come and go fit the groups table's first column;
// the actions follow the selection and the session; deleting groups and
// keys after a confirmation, a refused deletion reported, a key copied.
#include "AdminTestSupport.h"

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>

#include "../gui/ModalAnswer.h"

#include <ApiKeyEditDialog.h>
#include <ApiKeysManagerWidget.h>
#include <GroupEditDialog.h>
#include <CapronaSession.h>
#include <FilterLineEdit.h>
#include <GroupsManagerWidget.h>
#include <GroupsModel.h>
#include <TableView.h>

#include <libvsrclient/UserManager.h>

#include <korrin/master.h>
#include <korrin/usermanager.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace
{

// Milliseconds that the QTRY_ checks and one polling loop allow for a change made on the server to
// reach the client. A check goes on as soon as its condition holds, so the length costs time only
// when a test fails.
const int Wait = 20000;

// Selects these rows of the view, whole.
void selectRows(QTableView* view, const QList<int>& rows)
{
    // The select calls below add to what is selected, so the old selection has to go first for the
    // result to be exactly the given rows. The Rows flag widens each index in column 0 to its full
    // row.
    view->clearSelection();
    for (int row : rows) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The entries of the context menu that a right click at pos of the table's
// viewport opens, "-" marking disabled ones; empty when none opens.
QStringList contextMenu(QTableView* table, const QPoint& pos)
{
    QStringList entries;
    // The timer needs a running event loop. It reads the menu from inside the nested loop that a
    // blocking menu runs during the emit further down. If the signal opens nothing, the emit
    // returns without the timer having fired and the list stays empty. The captured locals outlive
    // the timer, which dies with this function.
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) {
            for (QAction* action : menu->actions())
                entries.append(action->text() + (action->isEnabled() ? "" : "-"));
        }
        // At 10 ms a tick, 500 ticks give up after about five seconds. This covers a menu that is
        // open but is not the active popup: closing it ends its nested loop, so the emit can
        // return.
        if (menu || ++ticks > 500) {
            // Bounded: whatever menu is open goes.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMenu*>(widget) && widget->isVisible())
                    widget->close();
            }
            timer.stop();
        }
    });
    timer.start(10);
    // The signal is emitted directly instead of a mouse press being simulated, so the widget's own
    // mouse handling plays no part. The position is in viewport coordinates, as visualRect gives
    // them.
    Q_EMIT table->customContextMenuRequested(pos);
    return entries;
}

// What a label of a message box shows a user: its text, read as rich text
// where the label takes it for rich text.
QString shownText(const QMessageBox* box, const char* labelName)
{
    // The label is found by the object name QMessageBox gives it. A missing label comes back as a
    // readable text, so the comparison in the test fails and names the label.
    const auto* label = box->findChild<QLabel*>(QLatin1String(labelName));
    if (!label)
        return QStringLiteral("(no label %1)").arg(QLatin1String(labelName));
    // This repeats the choice QLabel makes for AutoText. A text set as "&lt;i&gt;busy&lt;/i&gt;"
    // is taken as rich and comes back as "<i>busy</i>"; set without escaping, it would come back
    // as plain "busy", so a forgotten escape shows up in the result.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
}

// Answers the next message box with that button, keeping its texts, as set
// and as shown.
struct BoxAnswer
{
    // The first three hold what the code set on the box, the last two what a user reads. expect()
    // does not clear them, so they keep the previous box's texts until another box is met; test
    // answered before relying on them.
    QString title, text, informative, shown, shownInformative;
    bool answered = false;

    // Call this before the step that opens the box: the box may block its opener, so nothing after
    // that step would run in time to answer it. The handler keeps a pointer to this object, which
    // therefore has to live until the box has come.
    void expect(QMessageBox::StandardButton button)
    {
        // Resetting the flag lets one object serve several boxes in turn; a later check cannot
        // pass on the strength of an earlier box.
        answered = false;
        CpnTest::answerModal([this, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // A modal widget of another kind is declined by returning false, with the texts and
            // the flag left as they were.
            if (!box)
                return false;
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            shown = shownText(box, "qt_msgbox_label");
            // QMessageBox creates the informative label only once such a text is set, so without
            // one there is no label to look up and the shown text is empty too.
            shownInformative = informative.isEmpty() ? QString() : shownText(box, "qt_msgbox_informativelabel");
            answered = true;
            // Closing is queued so that it happens after this handler has returned and the texts
            // are stored. With the box as context, the call is dropped if the box is destroyed
            // first.
            QMetaObject::invokeMethod(box, [box, button] { box->done(button); }, Qt::QueuedConnection);
            return true;
        });
    }
};

// The names of a list's items and their ids, top to bottom.
QStringList items(const QDialog& dialog, const char* list)
{
    // Each entry joins the visible text and the id stored under Qt::UserRole, as in "ann=1", so
    // one comparison covers both. If no list has that name the loop does not run and the result is
    // empty.
    QStringList texts;
    auto* widget = dialog.findChild<QListWidget*>(QLatin1String(list));
    for (int row = 0; widget && row < widget->count(); ++row) {
        const QListWidgetItem* item = widget->item(row);
        texts.append(QStringLiteral("%1=%2").arg(item->text()).arg(item->data(Qt::UserRole).toLongLong()));
    }
    return texts;
}

void click(const QDialog& dialog, const char* button)
{
    // The button must exist under this object name. click() does nothing on a disabled button, so
    // the dialog's own enabling rules still apply.
    dialog.findChild<QToolButton*>(QLatin1String(button))->click();
}

void pressOk(const QDialog& dialog)
{
    // Going through the real button runs the dialog's own checks, which may refuse to accept;
    // callers look at result() afterwards. The dialog need not be visible for this.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, between initTestCase and
// cleanupTestCase. They share one server session, so each test removes the groups and keys it
// made; later tests count rows and would trip over leftovers. Changes are mostly written through
// _users and then awaited in _manager or in a page's model.
class tst_GcAdminWidgets : public QObject
{
    Q_OBJECT

    AdminSession _admin;
    // The API keys page reacts to this window's session signals, which apiKeysPage emits by hand,
    // so it has to exist while those tests run.
    Cpn::CpnMainWindow* _window = nullptr;
    // The client's view of users, groups and keys. It learns of a write made through _users some
    // time later, which is why tests wait on it after adding or deleting something.
    VsrClient::UserManager* _manager = nullptr;
    // The direct way to the server: its calls return the new id or the success of the operation,
    // with no page or model in between.
    Korrin::UserManagerPrx _users;
    qlonglong _adminId = 0;

    // Returns the server's id; callers take zero or less as failure. Members are written by a
    // second call on the group as the server stored it, so a listening page may see the row first
    // without members and get them afterwards.
    Ice::Long addGroup(const QString& name, const Korrin::LongList& members = {})
    {
        Korrin::GroupPtr group = new Korrin::Group;
        group->name = name;
        group->hSetId = _admin.client.helper->currentUser()->hSetId;
        const Ice::Long id = _users->addGroup(group);
        if (id > 0 && !members.isEmpty()) {
            group = _users->getGroup(id);
            group->members = members;
            _users->updateGroup(group);
        }
        return id;
    }

    // The key text is left unset here; tests that need it read it back with apiKeyValue once the
    // manager knows the id.
    Ice::Long addKey(const QString& description)
    {
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = _adminId;
        key->description = description;
        return _users->addApiKey(key);
    }

private slots:
    void initTestCase()
    {
        _window = new Cpn::CpnMainWindow;
        const QString failure = _admin.start();
        // start() returns an empty text on success. A failure here makes Qt Test skip the test
        // functions, so none of them runs with the null pointers that are assigned below.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _manager = _admin.manager;
        _users = _admin.users;
        _adminId = _admin.adminId;
    }

    void cleanupTestCase()
    {
        // The session is stopped while the main window still exists, mirroring the setup, where
        // the window was created first.
        QVERIFY(_admin.stop());
        delete _window;
    }

    // The groups page: disabled without a manager; a fixed-string filter
    // on names and members; the first column fitted when rows come and go;
    // actions following the selection; deletion confirmed with the escaped
    // names, a refused one reported; a new manager closes open dialogs.
    void groupsPage()
    {
        // Declared before the page, so it is destroyed after it and the page does not outlive the
        // model it shows.
        Cpn::GroupsModel model;
        model.setUserManager(_manager);
        Cpn::GroupsManagerWidget page;
        page.resize(1200, 400);
        page.setModel(&model);
        auto* table = page.findChild<Cpn::TableView*>(QStringLiteral("groupsTableView"));
        auto* filter = page.findChild<Cpn::FilterLineEdit*>();
        auto* newGroup = page.findChild<QAction*>(QStringLiteral("action_New_group"));
        auto* editGroup = page.findChild<QAction*>(QStringLiteral("action_Edit_group"));
        auto* deleteGroup = page.findChild<QAction*>(QStringLiteral("action_Delete_group"));
        QVERIFY(table && filter && newGroup && editGroup && deleteGroup);
        QCOMPARE(filter->placeholderText(), QStringLiteral("Filter these groups..."));
        // The model already has its manager at this point, so the disabled state comes from the
        // page not having been given one.
        QVERIFY(!table->isEnabled() && !filter->isEnabled() && !newGroup->isEnabled());

        page.setUserManager(_manager);
        QVERIFY(table->isEnabled() && filter->isEnabled() && newGroup->isEnabled());
        QVERIFY(!editGroup->isEnabled() && !deleteGroup->isEnabled());
        page.show();
        // Column widths, visualRect and the click positions below are meaningful only once the
        // window is laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The table shows a filtered view of the model, so row numbers differ between the two.
        // Rows are therefore looked up in this proxy by their text.
        const QAbstractItemModel* proxy = table->model();

        // Column 0 is fitted to its contents at once whenever a row comes
        // or goes, although its sections stretch otherwise.
        QList<QPair<int, int>> fits;
        // Stores the actual width of column 0 next to the width its contents call for, the larger
        // of cell hint and header hint. Slots run in the order they were connected, so this one,
        // connected late, reads the width after earlier handlers have run. The cast is needed
        // because QTableView makes sizeHintForColumn protected, while its base class has it
        // public.
        auto record = [&] {
            fits.append({ table->horizontalHeader()->sectionSize(0),
                          qMax(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(0), table->horizontalHeader()->sectionSizeHint(0)) });
        };
        connect(proxy, &QAbstractItemModel::rowsInserted, &page, record);
        connect(proxy, &QAbstractItemModel::rowsRemoved, &page, record);

        // The two names differ only where a dot read as a pattern would match either character, so
        // the filter cases can tell a fixed string from an expression. "R&D" and the name with
        // tags are there for the escaping checks.
        const Ice::Long dotted = addGroup(QStringLiteral("ops.night"));
        const Ice::Long plain = addGroup(QStringLiteral("opsXnight"));
        const Ice::Long marked = addGroup(QStringLiteral("R&D"));
        // Markup in a name is text: the error box shows it as typed.
        const QString busyName = QStringLiteral("<i>busy</i>");
        const Ice::Long busy = addGroup(busyName, { _adminId });
        QVERIFY(dotted > 0 && plain > 0 && marked > 0 && busy > 0);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*proxy, 0, busyName) >= 0
                                     && rowOf(*proxy, 0, QStringLiteral("R&D")) >= 0,
                                 Wait);
        // Waited for separately, since addGroup writes the members in a second call and the row
        // can be listed before column 3 is filled.
        QTRY_COMPARE_WITH_TIMEOUT(proxy->index(rowOf(*proxy, 0, busyName), 3).data().toString(),
                                  _admin.framework.adminName(), Wait);
        // One record for each added group. A model reset, or several rows inserted at once, would
        // give a different count.
        QCOMPARE(fits.size(), 4);
        for (const auto& fit : fits) {
            QCOMPARE(fit.first, fit.second);
        }
        // 1200 / 4 is 300, the share of one column if four split the page evenly. A narrower first
        // column shows that it was fitted and not just stretched.
        QVERIFY(fits.first().first < 1200 / 4);

        // The filter: a dot is a dot, letter case does not count, members
        // are matched too, an empty text shows every group.
        struct Case
        {
            QString text;
            QStringList shown;
            QStringList hidden;
        };
        // The lists name only the groups that matter, as the server may hold others. The last case
        // can match the busy group only by its member, because the name itself does not contain
        // the administrator's. The first case also needs an administrator name without a dot, or
        // that group would be shown.
        const QList<Case> cases{
            { QStringLiteral("."), { "ops.night" }, { "opsXnight", busyName } },
            { QStringLiteral("OPS.NIGHT"), { "ops.night" }, { "opsXnight" } },
            { QStringLiteral("opsx"), { "opsXnight" }, { "ops.night" } },
            { QStringLiteral("r&d"), { "R&D" }, { "ops.night" } },
            { _admin.framework.adminName().toUpper(), { busyName }, { "ops.night" } },
        };
        for (const Case& c : cases) {
            filter->setText(c.text);
            const QStringList names = columnTexts(*proxy, 0);
            for (const QString& name : c.shown) {
                QVERIFY2(names.contains(name), qPrintable(c.text + " hides " + name));
            }
            for (const QString& name : c.hidden) {
                QVERIFY2(!names.contains(name), qPrintable(c.text + " shows " + name));
            }
        }
        filter->clear();
        // Compared with the model and not with a fixed number, since groups other than the four
        // added here may exist.
        QCOMPARE(proxy->rowCount(), model.rowCount());

        // The actions follow the selection.
        const int dottedRow = rowOf(*proxy, 0, QStringLiteral("ops.night"));
        const int markedRow = rowOf(*proxy, 0, QStringLiteral("R&D"));
        selectRows(table, { dottedRow });
        QVERIFY(editGroup->isEnabled() && deleteGroup->isEnabled());
        // With two rows selected Edit is off and Delete stays on: editing needs exactly one group,
        // while deletion takes several.
        selectRows(table, { dottedRow, markedRow });
        QVERIFY(!editGroup->isEnabled() && deleteGroup->isEnabled());
        // A right click on a row offers both with their states; below the
        // last row nothing opens.
        QCOMPARE(contextMenu(table, table->visualRect(proxy->index(dottedRow, 1)).center()),
                 (QStringList{ "Edit group-", "Delete group" }));
        const QRect last = table->visualRect(proxy->index(proxy->rowCount() - 1, 0));
        // Makes sure there is free space under the last row, so the point 10 pixels below it lies
        // inside the viewport and on no row. With too many groups the test stops here instead of
        // clicking in the wrong place.
        QVERIFY(last.bottom() + 20 < table->viewport()->height());
        QCOMPARE(contextMenu(table, QPoint(last.center().x(), last.bottom() + 10)), QStringList());
        table->clearSelection();
        QVERIFY(!editGroup->isEnabled() && !deleteGroup->isEnabled());

        // Deleting two groups: one question with their escaped names; No
        // keeps them, Yes deletes them.
        BoxAnswer answer;
        selectRows(table, { dottedRow, markedRow });
        // Set up before the trigger, which returns only after the question is closed; that is why
        // answered can be checked straight away.
        answer.expect(QMessageBox::No);
        deleteGroup->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(answer.text, QStringLiteral("Do you really want to delete theses groups ?"));
        // The name list is handed over as markup: "R&D" is set as "R&amp;D" and read by the user
        // as "R&D" again.
        QCOMPARE(answer.informative, QStringLiteral("ops.night, R&amp;D"));
        QCOMPARE(answer.shownInformative, QStringLiteral("ops.night, R&D"));
        QVERIFY(_manager->hasGroup(dotted) && _manager->hasGroup(marked));

        // Emptied so that the count below covers the removals alone: two rows gone one at a time
        // give two records.
        fits.clear();
        answer.expect(QMessageBox::Yes);
        deleteGroup->trigger();
        QVERIFY(answer.answered);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*proxy, 0, QStringLiteral("ops.night")) < 0
                                     && rowOf(*proxy, 0, QStringLiteral("R&D")) < 0,
                                 Wait);
        QCOMPARE(fits.size(), 2);
        QCOMPARE(fits.last().first, fits.last().second);

        // A group with members cannot go: the refusal is shown.
        selectRows(table, { rowOf(*proxy, 0, busyName) });
        answer.expect(QMessageBox::Yes);
        deleteGroup->trigger();
        QVERIFY(answer.answered);
        // The first box was the question; the error comes later, when the server has refused. This
        // second expect relies on that delay, and by resetting answered it keeps the wait from
        // passing on the question's answer.
        answer.expect(QMessageBox::Ok);
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered, Wait);
        QCOMPARE(answer.title, QStringLiteral("Error"));
        // Only the beginning is compared, because the id that follows depends on the server. The
        // tags have to appear as characters, which shows that the name was escaped.
        QVERIFY2(answer.shown.startsWith(QStringLiteral("Could not delete group <i>busy</i> (ID:")), qPrintable(answer.shown));
        QVERIFY(_manager->hasGroup(busy));

        // The session ends: an open dialog of the page is cancelled and
        // every control is disabled.
        auto* dialog = new QDialog(&page);
        dialog->open();
        page.setUserManager(nullptr);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!table->isEnabled() && !filter->isEnabled() && !newGroup->isEnabled());
        QVERIFY(!editGroup->isEnabled() && !deleteGroup->isEnabled());

        // The page has lost its manager, so the cleanup goes straight to the server. The members
        // must be cleared first, since the server refuses to delete a group that has some.
        Korrin::GroupPtr group = _users->getGroup(busy);
        group->members.clear();
        QVERIFY(_users->updateGroup(group));
        QVERIFY(_users->deleteGroup(plain) && _users->deleteGroup(busy));
    }

    // The group editor: its lists, moves, name checks and what it writes.
    void groupEditor()
    {
        // Fixed tables, so this test needs no data from the server. A QHash has no defined order,
        // so the expectations below avoid assuming one for the available users.
        const QHash<qlonglong, QString> users{ { 1, "ann" }, { 2, "bob" }, { 3, "cy" } };
        const QHash<qlonglong, QString> groups{ { 10, "ops" }, { 11, "dev" }, { 12, "<b>R&D</b>" } };
        Korrin::GroupPtr group = new Korrin::Group;
        group->id = 10;
        group->name = QStringLiteral("ops");
        group->createdOn = 5;
        // 99 is not among the users. It is left out of the dialog's list, but stays in the group
        // object until an Ok is accepted.
        group->members = { 1, 99 };

        {
            Cpn::GroupEditDialog dialog(group, groups, users);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("ops properties"));
            QCOMPARE(items(dialog, "listUsers"), QStringList{ "ann=1" });
            QStringList available = items(dialog, "listAvailableUsers");
            QCOMPARE(available.size(), 2);
            click(dialog, "allAll");
            // The moved entries are appended after the existing one and keep the order they had in
            // the other list.
            QCOMPARE(items(dialog, "listUsers"), QStringList{ "ann=1" } + available);
            QVERIFY(items(dialog, "listAvailableUsers").isEmpty());
            click(dialog, "removeAll");
            QCOMPARE(items(dialog, "listUsers"), QStringList());

            // Blank: the label turns red, nothing is written.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("groupNameLineEdit"));
            auto* label = dialog.findChild<QLabel*>(QStringLiteral("groupNameLabel"));
            name->setText(QStringLiteral("   "));
            pressOk(dialog);
            QCOMPARE(label->styleSheet(), QStringLiteral("QLabel{color:red;}"));
            QVERIFY(dialog.result() != QDialog::Accepted);
            // Another group's name, same case: refused with a warning.
            BoxAnswer answer;
            answer.expect(QMessageBox::Ok);
            // Trimmed to "dev", the name of group 11, and the message quotes the trimmed form.
            name->setText(QStringLiteral(" dev "));
            pressOk(dialog);
            QVERIFY(answer.answered);
            QCOMPARE(answer.title, QStringLiteral("Operation failed"));
            QCOMPARE(answer.text, QStringLiteral("Group 'dev' already exists."));
            QVERIFY(dialog.result() != QDialog::Accepted);
            // A name is shown as typed, markup included.
            answer.expect(QMessageBox::Ok);
            name->setText(QStringLiteral("<b>R&D</b>"));
            pressOk(dialog);
            QVERIFY(answer.answered);
            QCOMPARE(answer.shown, QStringLiteral("Group '<b>R&D</b>' already exists."));
            QVERIFY(dialog.result() != QDialog::Accepted);
            // The user list was emptied earlier and Ok pressed three times, yet the object still
            // has its old name and members: a refused Ok writes nothing.
            QCOMPARE(group->name, QStringLiteral("ops"));
            QCOMPARE(group->members, (Korrin::LongList{ 1, 99 }));

            // Another case passes, trimmed; the members as listed.
            auto* available2 = dialog.findChild<QListWidget*>(QStringLiteral("listAvailableUsers"));
            // After removeAll the three users are all on the available side. Which one is last
            // depends on the hash order, so the check below looks the name up by the id that was
            // written.
            available2->item(available2->count() - 1)->setSelected(true);
            click(dialog, "addSelected");
            // "Dev" passes beside the existing "dev", as the comparison of names respects letter
            // case.
            name->setText(QStringLiteral("  Dev  "));
            pressOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(label->styleSheet(), QString());
            QCOMPARE(group->name, QStringLiteral("Dev"));
            // Accepting replaces the members by what is listed, so the unknown 99 is gone as well
            // as 1, unless 1 was the user just moved.
            QCOMPARE(group->members.size(), 1);
            QCOMPARE(users.value(group->members.first()) + "=" + QString::number(group->members.first()),
                     items(dialog, "listUsers").first());
        }
        {
            // Keeping its own name passes; Cancel writes nothing.
            Korrin::GroupPtr copy = Korrin::GroupPtr::dynamicCast(group->ice_clone());
            copy->name = QStringLiteral("ops");
            Cpn::GroupEditDialog dialog(copy, groups, users);
            click(dialog, "allAll");
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // allAll had already filled the list, but Cancel left the one member in place. The
            // same dialog still holds that list, so the Ok that follows writes three.
            QCOMPARE(copy->members.size(), 1);
            pressOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(copy->members.size(), 3);
        }
        // It has a name, but no id or createdOn was set, and the title is that of a new group
        // instead of "ops properties".
        Korrin::GroupPtr fresh = new Korrin::Group;
        fresh->name = QStringLiteral("ops");
        Cpn::GroupEditDialog dialog(fresh, groups, users);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New group properties"));
    }

    // New group and Edit group run the editor and send what it accepted.
    void groupsPageEdits()
    {
        Cpn::GroupsModel model;
        model.setUserManager(_manager);
        Cpn::GroupsManagerWidget page;
        page.setModel(&model);
        page.setUserManager(_manager);
        auto* table = page.findChild<Cpn::TableView*>(QStringLiteral("groupsTableView"));
        const QAbstractItemModel* proxy = table->model();

        // Fills the editor's name and the admin as member, then Ok.
        const auto fill = [this](const QString& name) {
            CpnTest::answerModal([this, name](QWidget* modal) {
                auto* dialog = qobject_cast<Cpn::GroupEditDialog*>(modal);
                if (!dialog)
                    return false;
                dialog->findChild<QLineEdit*>(QStringLiteral("groupNameLineEdit"))->setText(name);
                auto* available = dialog->findChild<QListWidget*>(QStringLiteral("listAvailableUsers"));
                // Each item is set one way or the other, leaving just the administrator selected.
                // When the group already has that member, as on the edit below, the user is not in
                // this list and addSelected moves nothing.
                for (int row = 0; row < available->count(); ++row) {
                    QListWidgetItem* item = available->item(row);
                    item->setSelected(item->data(Qt::UserRole).toLongLong() == _adminId);
                }
                QMetaObject::invokeMethod(
                    dialog,
                    [dialog] {
                        click(*dialog, "addSelected");
                        pressOk(*dialog);
                    },
                    Qt::QueuedConnection);
                return true;
            });
        };
        fill(QStringLiteral("made here"));
        page.findChild<QAction*>(QStringLiteral("action_New_group"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*proxy, 0, QStringLiteral("made here")) >= 0, Wait);
        const int row = rowOf(*proxy, 0, QStringLiteral("made here"));
        const qlonglong id = proxy->index(row, 0).data(Qt::UserRole).toLongLong();
        // The row is looked up again on each try, because the update that brings the member could
        // also move it.
        QTRY_COMPARE_WITH_TIMEOUT(proxy->index(rowOf(*proxy, 0, QStringLiteral("made here")), 3).data().toString(),
                                  _admin.framework.adminName(), Wait);

        // Making the index current also selects its row, which the Edit action needs: a disabled
        // action ignores trigger().
        table->setCurrentIndex(proxy->index(row, 0));
        fill(QStringLiteral("renamed here"));
        page.findChild<QAction*>(QStringLiteral("action_Edit_group"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(_manager->groupName(id), QStringLiteral("renamed here"), Wait);
        QVERIFY(rowOf(*proxy, 0, QStringLiteral("renamed here")) >= 0);

        Korrin::GroupPtr group = _users->getGroup(id);
        group->members.clear();
        QVERIFY(_users->updateGroup(group));
        QVERIFY(_users->deleteGroup(id));
    }

    // The API key editor: owners by ascending id, a new key's fields, an
    // edited copy with its key text shown masked and copied whole, Cancel
    // writes nothing.
    void apiKeyEditor()
    {
        QList<qlonglong> ids = _manager->userNamesById().keys();
        // Sorted here so that the expected order does not depend on how the container returns its
        // keys.
        std::sort(ids.begin(), ids.end());
        {
            Cpn::ApiKeyEditDialog dialog(-1, Cpn::ApiKeyEditDialog::NewKey);
            auto* owners = dialog.findChild<QComboBox*>(QStringLiteral("userComboBox"));
            QList<qlonglong> shown;
            for (int i = 0; i < owners->count(); ++i) {
                shown.append(owners->itemData(i).toLongLong());
            }
            QCOMPARE(shown, ids);
            QCOMPARE(owners->currentIndex(), 0);
            // isHidden() and not !isVisible(): the dialog is not shown, so every child would count
            // as invisible, while isHidden() tells whether this field itself was hidden.
            QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("keyLineEdit"))->isHidden());
            dialog.findChild<QLineEdit*>(QStringLiteral("apiKeyDescriptionLineEdit"))->setText(QStringLiteral("typed"));
            pressOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            const Korrin::ApiKeyPtr key = dialog.apiKey();
            // Only owner and description come from the fields; id, hSetId and key stay at the
            // values the dialog gives a new key. The owner is the lowest user id, as the box
            // starts at index 0.
            QCOMPARE(key->id, Ice::Long(0));
            QCOMPARE(key->hSetId, Ice::Long(-1));
            QCOMPARE(key->key, QString());
            QCOMPARE(key->userId, Ice::Long(ids.first()));
            QCOMPARE(key->description, QStringLiteral("typed"));
        }

        const Ice::Long id = addKey(QStringLiteral("to edit"));
        QVERIFY(id > 0);
        // The dialog is given just the id, so the key has to be known to the manager before the
        // dialog is built.
        QTRY_VERIFY_WITH_TIMEOUT(_manager->hasApiKey(id), Wait);
        Cpn::ApiKeyEditDialog dialog(id, Cpn::ApiKeyEditDialog::EditKey);
        auto* keyText = dialog.findChild<QLineEdit*>(QStringLiteral("keyLineEdit"));
        auto* owners = dialog.findChild<QComboBox*>(QStringLiteral("userComboBox"));
        auto* description = dialog.findChild<QLineEdit*>(QStringLiteral("apiKeyDescriptionLineEdit"));
        // Shown masked; Copy hands out the whole key.
        const QString full = _manager->apiKeyValue(id);
        // Twelve bullets and the last four characters: a key ending in "ab12" shows as the bullets
        // followed by "ab12", 16 characters however long the key is.
        QCOMPARE(keyText->text(), QString(12, QChar(0x2022)) + full.right(4));
        QVERIFY(keyText->isReadOnly());
        QVERIFY(!owners->isEnabled());
        QCOMPARE(owners->currentText(), _admin.framework.adminName());
        dialog.findChild<QPushButton*>(QStringLiteral("keyCopyPushButton"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), full);
        description->setText(QStringLiteral("edited"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        // The field already says "edited", but apiKey() still returns the old description, since
        // the fields are taken over on Ok. The Ok below then uses the same, unchanged fields.
        QCOMPARE(dialog.apiKey()->description, QStringLiteral("to edit"));
        pressOk(dialog);
        QCOMPARE(dialog.apiKey()->description, QStringLiteral("edited"));
        QCOMPARE(dialog.apiKey()->userId, Ice::Long(_adminId));
        QCOMPARE(dialog.apiKey()->key, _manager->apiKeyValue(id));
        // The dialog works on an object of its own. Nobody has sent the result to the server here,
        // so the manager keeps the old description.
        QCOMPARE(_manager->getApiKey(id)->description, QStringLiteral("to edit"));
        QVERIFY(_users->deleteApiKey(id));
    }

    // New key and Edit key run the editor and send what it prepared; the
    // server's refusals are shown.
    void apiKeysPageEdits()
    {
        Cpn::ApiKeysManagerWidget page;
        auto* table = page.findChild<Cpn::TableView*>(QStringLiteral("apiKeysTableView"));
        const QAbstractItemModel* proxy = table->model();
        // Fills the editor, lets `before` act, then presses Ok.
        const auto fill = [](const QString& description, std::function<void(Cpn::ApiKeyEditDialog*)> before) {
            // Captured by value because the handler runs after fill has returned, when its
            // parameters no longer exist.
            CpnTest::answerModal([=](QWidget* modal) {
                auto* dialog = qobject_cast<Cpn::ApiKeyEditDialog*>(modal);
                if (!dialog)
                    return false;
                dialog->findChild<QLineEdit*>(QStringLiteral("apiKeyDescriptionLineEdit"))->setText(description);
                // Runs while the editor is still open and before Ok is queued, so it can change
                // the dialog or the server's state first. An empty function is skipped.
                if (before)
                    before(dialog);
                QMetaObject::invokeMethod(dialog, [dialog] { pressOk(*dialog); }, Qt::QueuedConnection);
                return true;
            });
        };
        auto* newKey = page.findChild<QAction*>(QStringLiteral("action_New_key"));
        fill(QStringLiteral("from page"), nullptr);
        newKey->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*proxy, 2, QStringLiteral("from page")) >= 0, Wait);
        const int row = rowOf(*proxy, 2, QStringLiteral("from page"));
        const qlonglong id = proxy->index(row, 0).data(Qt::UserRole).toLongLong();

        // An owner the server does not know: the key is refused.
        BoxAnswer answer;
        // Swaps the id behind the chosen owner, so the dialog hands over a user that does not
        // exist. The error box is awaited from in here, once the editor has been met, so the two
        // modal widgets are answered one after the other.
        fill(QStringLiteral("refused"), [&answer](Cpn::ApiKeyEditDialog* dialog) {
            auto* owners = dialog->findChild<QComboBox*>(QStringLiteral("userComboBox"));
            owners->setItemData(owners->currentIndex(), qlonglong(987654));
            answer.expect(QMessageBox::Ok);
        });
        newKey->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered, Wait);
        QCOMPARE(answer.title, QStringLiteral("Error"));
        QCOMPARE(answer.text, QStringLiteral("Unable to add the API Key"));
        // rowOf gives -1 when no row has the text: the refused key did not enter the list.
        QCOMPARE(rowOf(*proxy, 2, QStringLiteral("refused")), -1);

        // Edit: the description changes through the server's push.
        table->setCurrentIndex(proxy->index(rowOf(*proxy, 2, QStringLiteral("from page")), 1));
        fill(QStringLiteral("edited on page"), nullptr);
        page.findChild<QAction*>(QStringLiteral("action_Edit_key"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*proxy, 2, QStringLiteral("edited on page")) >= 0, Wait);

        // Deleted by someone else while the editor was open.
        table->setCurrentIndex(proxy->index(rowOf(*proxy, 2, QStringLiteral("edited on page")), 1));
        // Deletes the key on the server, then runs events until the manager has noticed or the
        // time is up. Without that wait Ok could be handled while the client still believed the
        // key to exist, and the page would take another path. The key is gone afterwards, so this
        // test has nothing left to clean up.
        fill(QStringLiteral("too late"), [this, id, &answer](Cpn::ApiKeyEditDialog*) {
            _users->deleteApiKey(id);
            QElapsedTimer waited;
            waited.start();
            while (_manager->hasApiKey(id) && waited.elapsed() < Wait) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            answer.expect(QMessageBox::Ok);
        });
        page.findChild<QAction*>(QStringLiteral("action_Edit_key"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered, Wait);
        QCOMPARE(answer.text, QStringLiteral("The API Key has been deleted"));
    }

    // The API keys page: filter over owner, key and description; copy and
    // delete; the main window's logout and login.
    void apiKeysPage()
    {
        const Ice::Long dotted = addKey(QStringLiteral("Build.Server"));
        const Ice::Long plain = addKey(QStringLiteral("buildXserver"));
        QVERIFY(dotted > 0 && plain > 0);
        QTRY_VERIFY_WITH_TIMEOUT(_manager->hasApiKey(dotted) && _manager->hasApiKey(plain), Wait);

        Cpn::ApiKeysManagerWidget page;
        auto* table = page.findChild<Cpn::TableView*>(QStringLiteral("apiKeysTableView"));
        auto* filter = page.findChild<Cpn::FilterLineEdit*>();
        auto* copyKey = page.findChild<QAction*>(QStringLiteral("action_Copy_key"));
        auto* editKey = page.findChild<QAction*>(QStringLiteral("action_Edit_key"));
        auto* deleteKey = page.findChild<QAction*>(QStringLiteral("action_Delete_key"));
        auto* newKey = page.findChild<QAction*>(QStringLiteral("action_New_key"));
        QVERIFY(table && filter && copyKey && editKey && deleteKey && newKey);
        QCOMPARE(filter->placeholderText(), QStringLiteral("Filter these API keys..."));
        QVERIFY(table->isEnabled() && filter->isEnabled() && newKey->isEnabled());
        QVERIFY(!copyKey->isEnabled() && !editKey->isEnabled() && !deleteKey->isEnabled());
        const QAbstractItemModel* proxy = table->model();
        // The page was built after the login and lists the manager's keys at once, without being
        // given a model or manager and without a wait.
        QCOMPARE(proxy->rowCount(), _manager->apiKeyIds().size());

        // Each shown row holds the text in one of its three columns,
        // whatever the case; a dot matches only a dot.
        const auto holds = [proxy](int row, const QString& text) {
            for (int c = 0; c < 3; ++c) {
                if (proxy->index(row, c).data().toString().contains(text, Qt::CaseInsensitive))
                    return true;
            }
            return false;
        };
        for (const QString& text : { QStringLiteral("."), QStringLiteral("BUILD.SERVER"), QStringLiteral("xSERV"),
                                     _admin.framework.adminName().toUpper() }) {
            filter->setText(text);
            // Without this check a filter that hides everything would pass, as the loop below
            // would have no row to look at.
            QVERIFY2(proxy->rowCount() > 0, qPrintable(text));
            for (int row = 0; row < proxy->rowCount(); ++row) {
                QVERIFY2(holds(row, text), qPrintable(text));
            }
        }
        filter->setText(QStringLiteral("."));
        QVERIFY(columnTexts(*proxy, 2).contains(QStringLiteral("Build.Server")));
        QVERIFY(!columnTexts(*proxy, 2).contains(QStringLiteral("buildXserver")));
        filter->setText(QStringLiteral("build"));
        // Counts on no other key containing "build", which is one reason why the earlier tests
        // delete theirs.
        QCOMPARE(proxy->rowCount(), 2);

        // The key column shows the key masked, and the filter matches what
        // is shown: a part of a key cannot be probed.
        const QString full = _manager->apiKeyValue(dotted);
        const QString masked = QString(12, QChar(0x2022)) + full.right(4);
        filter->clear();
        QCOMPARE(proxy->index(rowOf(*proxy, 2, QStringLiteral("Build.Server")), 1).data().toString(), masked);
        QVERIFY(!columnTexts(*proxy, 1).join(QString()).contains(full.left(8)));
        filter->setText(full.left(8));
        QCOMPARE(proxy->rowCount(), 0);
        // The last four characters are displayed, so they do match. Another key could end the same
        // way, hence a check for the row and not for a count of one.
        filter->setText(full.right(4));
        QVERIFY(columnTexts(*proxy, 2).contains(QStringLiteral("Build.Server")));
        filter->clear();
        QCOMPARE(proxy->rowCount(), _manager->apiKeyIds().size());

        // Copy takes the whole key of the one selected row.
        const int row = rowOf(*proxy, 2, QStringLiteral("Build.Server"));
        selectRows(table, { row });
        QVERIFY(copyKey->isEnabled() && editKey->isEnabled() && deleteKey->isEnabled());
        copyKey->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), full);
        // With two rows Copy and Edit are off, as each works on a single key, while Delete remains
        // available.
        selectRows(table, { row, rowOf(*proxy, 2, QStringLiteral("buildXserver")) });
        QVERIFY(!copyKey->isEnabled() && !editKey->isEnabled() && deleteKey->isEnabled());

        // Both deleted after one question.
        BoxAnswer answer;
        answer.expect(QMessageBox::Yes);
        deleteKey->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(answer.text, QStringLiteral("Do you really want to delete these keys ?"));
        QTRY_VERIFY_WITH_TIMEOUT(!_manager->hasApiKey(dotted) && !_manager->hasApiKey(plain), Wait);
        // The manager's state was awaited just above; the page's rows have to be in step with it
        // already, without a further wait.
        QCOMPARE(proxy->rowCount(), _manager->apiKeyIds().size());
        QVERIFY(!columnTexts(*proxy, 2).contains(QStringLiteral("Build.Server")));

        // Logout and login through the main window.
        const Ice::Long later = addKey(QStringLiteral("after login"));
        QVERIFY(later > 0);
        QTRY_VERIFY_WITH_TIMEOUT(columnTexts(*proxy, 2).contains(QStringLiteral("after login")), Wait);
        // Emitting the signal plays the logout for the page alone. The real session goes on, so
        // _users and _manager remain usable, and the same session can be handed back below.
        Q_EMIT _window->sessionDisconnected();
        // Checked without waiting: the page must empty its list while the signal is being
        // delivered.
        QCOMPARE(proxy->rowCount(), 0);
        QVERIFY(!table->isEnabled() && !filter->isEnabled() && !newKey->isEnabled() && !deleteKey->isEnabled());
        Q_EMIT _window->sessionConnected(_admin.session);
        QVERIFY(table->isEnabled() && filter->isEnabled() && newKey->isEnabled());
        QCOMPARE(proxy->rowCount(), _manager->apiKeyIds().size());
        QVERIFY(columnTexts(*proxy, 2).contains(QStringLiteral("after login")));
        QVERIFY(_users->deleteApiKey(later));
    }
};

// Creates the QApplication that widgets need and runs the class. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_GcAdminWidgets)
#include "tst_gcadminwidgets.moc"
