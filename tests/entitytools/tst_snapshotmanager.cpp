// The snapshot manager, its tree and the creation dialog on a stand-in
// domain: how the tree is built from the flat list (parents listed late,
// unknown parents, loops, names listed twice), the current mark and the
// action rules, the local refusals, the platform's pushes, and the checks
// of a new snapshot's name.
#include "StandInDomain.h"

#include <SnapshotCreationDialog.h>
#include <SnapshotManager.h>
#include <SnapshotTreeModel.h>
#include <SnapshotTreeModelItem.h>
#include <WarningLineEdit.h>

#include <ModalAnswer.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace Cpn;

namespace
{

// The tree as "name(child,child)" lines, depth first, for comparison.
QString outline(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    // Siblings are joined with commas and children follow their parent in parentheses, so a with
    // the children b and d reads "a(b,d)". An empty model gives an empty string.
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString children = outline(model, index);
        rows << index.data().toString() + (children.isEmpty() ? QString() : QLatin1Char('(') + children + QLatin1Char(')'));
    }
    return rows.join(QLatin1Char(','));
}

QModelIndex find(const QAbstractItemModel* model, const QString& name)
{
    // The search starts at the first row, goes down through the children and stops at the first
    // hit. With no hit, value(0) gives an invalid index instead of failing.
    const QModelIndexList hits =
        model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return hits.value(0);
}

bool isBold(const QModelIndex& index)
{
    // A row without a font of its own counts as plain, and so does an invalid index, whose data is
    // an invalid variant.
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

} // namespace

class TestSnapshotManager : public QObject
{
    Q_OBJECT

private:
    // A test fills the domain first and then calls open(), because the manager builds its tree
    // from the list it finds. The domain is declared before the manager so that it is destroyed
    // after it, as the manager works on a pointer to it.
    struct Fixture
    {
        StandInDomain domain;
        QScopedPointer<SnapshotManager> manager;
        QTreeView* view = nullptr;

        void open()
        {
            manager.reset(new SnapshotManager(&domain));
            view = manager->findChild<QTreeView*>(QStringLiteral("treeView"));
        }
        QAction* action(const char* name) const { return manager->findChild<QAction*>(QString::fromLatin1(name)); }
        // The three digits stand for create, revert and delete, in that order: "101" means that
        // create and delete are enabled and revert is not.
        QString actions() const
        {
            QString states;
            for (const char* name : {"actionCreate_snapshot", "actionRevert_to_snapshot", "actionDelete_snapshot"})
                states += action(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return states;
        }
        void select(const QString& name) const
        {
            // The Rows flag extends the selection over the whole row, since a snapshot fills more
            // than one column.
            view->selectionModel()->setCurrentIndex(find(view->model(), name),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        QLabel* warning() const { return manager->findChild<QLabel*>(QStringLiteral("warningLabel")); }
    };

private slots:
    void creationDate_data()
    {
        QTest::addColumn<QString>("creationTime");
        QTest::addColumn<QString>("shown");
        // The expected text is the UTC time of 1700000000 seconds since 1970, so the result must
        // not depend on the time zone of the machine.
        QTest::newRow("seconds") << "1700000000" << "14/11/2023-22:13:20";
        // This is the largest unsigned 32-bit value. One more no longer fits and, like any text
        // that is not such a number, is shown as the start of 1970.
        QTest::newRow("largest") << "4294967295" << "07/02/2106-06:28:15";
        QTest::newRow("too large") << "4294967296" << "01/01/1970-00:00:00";
        QTest::newRow("empty") << "" << "01/01/1970-00:00:00";
        QTest::newRow("not a number") << "yesterday" << "01/01/1970-00:00:00";
        QTest::newRow("negative") << "-5" << "01/01/1970-00:00:00";
    }
    void creationDate()
    {
        QFETCH(QString, creationTime);
        QFETCH(QString, shown);
        const SnapshotTreeModelItem item(StandInDomain::snapshot(QStringLiteral("s"), {}, {}, creationTime), false);
        QCOMPARE(item.data(1, Qt::DisplayRole).toString(), shown);
    }

    // The flat list becomes a tree whatever its order; nothing is attached
    // twice and no snapshot becomes its own ancestor.
    void tree_data()
    {
        // The part before the sign is the snapshot and the part after it its parent: "b<a" is b
        // below a, and "a<" has no parent.
        QTest::addColumn<QStringList>("list"); // "name<parent" pairs
        QTest::addColumn<QString>("tree");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("in order") << QStringList{"a<", "b<a", "c<b", "d<a"} << "a(b(c),d)";
        QTest::newRow("child first") << QStringList{"c<b", "b<a", "a<"} << "a(b(c))";
        // A parent that is not in the list puts the snapshot at the top level, and its own
        // children stay below it.
        QTest::newRow("unknown parent") << QStringList{"a<gone", "b<a"} << "a(b)";
        QTest::newRow("own parent") << QStringList{"a<a", "b<a"} << "a(b)";
        // Following the parents from a leads back to a, so a and b both go to the top level. The
        // snapshot c is not part of the loop and stays below a.
        QTest::newRow("loop") << QStringList{"a<b", "b<a", "c<a"} << "a(c),b";
        // The second record of b, which names no parent, is ignored: b stays below a, and c is
        // attached to that one b.
        QTest::newRow("name twice") << QStringList{"a<", "b<a", "b<", "c<b"} << "a(b(c))";
    }
    void tree()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, tree);
        Fixture f;
        for (const QString& pair : list) {
            // The split keeps empty parts, so "a<" gives "a" and an empty string, and the second
            // part can be read in every row.
            const QStringList parts = pair.split(QLatin1Char('<'));
            f.domain.snapshotList << StandInDomain::snapshot(parts.at(0), parts.at(1));
        }
        f.open();
        QCOMPARE(outline(f.view->model()), tree);
    }

    void currentMarkAndActions()
    {
        Fixture f;
        f.domain.snapshotList = {StandInDomain::snapshot("base"), StandInDomain::snapshot("patched", "base")};
        f.domain.current = QStringLiteral("patched");
        f.open();
        QAbstractItemModel* model = f.view->model();
        QVERIFY(isBold(find(model, "patched")));
        QVERIFY(!isBold(find(model, "base")));
        // Opening the manager also selects the current snapshot, so the actions match it from the
        // start.
        QCOMPARE(f.view->currentIndex(), find(model, "patched"));
        QCOMPARE(f.actions(), QStringLiteral("101")); // current: create, delete
        f.select(QStringLiteral("base"));
        QCOMPARE(f.actions(), QStringLiteral("011")); // another: revert, delete
        f.select(QStringLiteral("patched"));
        QCOMPARE(f.actions(), QStringLiteral("101"));
    }

    void noCurrentSnapshotKeepsCreate()
    {
        Fixture f;
        f.domain.snapshotList = {StandInDomain::snapshot("base")};
        f.open();
        // With no current snapshot nothing is selected on opening, which leaves create as the one
        // action that needs no row.
        QCOMPARE(f.actions(), QStringLiteral("100"));
        f.select(QStringLiteral("base"));
        // Create stays enabled on any row while there is no current snapshot. Where there is one,
        // selecting another row turns create off, as the previous test shows with "011".
        QCOMPARE(f.actions(), QStringLiteral("111"));
    }

    void deleteWithChildrenIsRefused()
    {
        Fixture f;
        f.domain.snapshotList = {StandInDomain::snapshot("base"), StandInDomain::snapshot("patched", "base")};
        f.domain.current = QStringLiteral("patched");
        f.open();
        f.select(QStringLiteral("base"));
        // The expected message has to be announced before the action runs, and the test fails if
        // exactly this text does not appear.
        QTest::ignoreMessage(QtCriticalMsg, "Operation forbidden: Can not delete a snapshot with children.");
        // The delete action is enabled for a row with children; the refusal comes when it is
        // triggered.
        f.action("actionDelete_snapshot")->trigger();
        QCOMPARE(f.warning()->text(), QStringLiteral("Operation forbidden: Can not delete a snapshot with children."));
        // The manager is never shown in this test, so isVisible() would be false in any case.
        // isHidden() asks about the label's own state.
        QVERIFY(!f.warning()->isHidden());
        // A refusal made locally starts no request, so the tree must not be left locked.
        QVERIFY(f.view->isEnabled());
        QCOMPARE(outline(f.view->model()), QStringLiteral("base(patched)"));
    }

    void revertToCurrentIsRefused()
    {
        Fixture f;
        f.domain.snapshotList = {StandInDomain::snapshot("base"), StandInDomain::snapshot("other")};
        f.domain.current = QStringLiteral("base");
        f.open();
        // The entity's data decides, not the bold mark.
        f.domain.current = QStringLiteral("other");
        f.select(QStringLiteral("other"));
        QTest::ignoreMessage(QtCriticalMsg, "This is already the actual snapshot, you can't revert it to itself");
        f.action("actionRevert_to_snapshot")->trigger();
        QVERIFY(f.view->isEnabled());
    }

    void pushes()
    {
        Fixture f;
        f.domain.snapshotList = {StandInDomain::snapshot("base"), StandInDomain::snapshot("patched", "base")};
        f.domain.current = QStringLiteral("patched");
        f.open();
        QAbstractItemModel* model = f.view->model();

        // Taken by another operator: a new row under its parent, current.
        emit f.domain.currentSnapshotChanged(StandInDomain::snapshot("third", "patched", "late"));
        QCOMPARE(outline(model), QStringLiteral("base(patched(third))"));
        QVERIFY(isBold(find(model, "third")));
        QVERIFY(!isBold(find(model, "patched")));
        QCOMPARE(f.view->currentIndex(), find(model, "third"));

        // A name the dialog does not know changes nothing.
        emit f.domain.snapshotDeleted(QStringLiteral("unknown"));
        QCOMPARE(outline(model), QStringLiteral("base(patched(third))"));

        // A deleted leaf goes; a deleted row with children leaves them at
        // the top level, still known to the dialog.
        emit f.domain.snapshotDeleted(QStringLiteral("third"));
        QCOMPARE(outline(model), QStringLiteral("base(patched)"));
        emit f.domain.snapshotDeleted(QStringLiteral("base"));
        QCOMPARE(outline(model), QStringLiteral("patched"));
        // The name is already in the tree, so the push moves the mark and adds no second row. The
        // row count of 0 after the next deletion confirms it.
        emit f.domain.currentSnapshotChanged(StandInDomain::snapshot("patched"));
        QVERIFY(isBold(find(model, "patched")));
        emit f.domain.snapshotDeleted(QStringLiteral("patched"));
        QCOMPARE(model->rowCount(), 0);
        // With the last row gone, the actions fall back to the state of an empty tree.
        QCOMPARE(f.actions(), QStringLiteral("100"));

        // An empty current name removes the mark.
        emit f.domain.currentSnapshotChanged(StandInDomain::snapshot("again"));
        // A default-constructed snapshot has an empty name, which here means that no snapshot is
        // current.
        emit f.domain.currentSnapshotChanged(Vsr::Snapshot());
        QVERIFY(!isBold(find(model, "again")));
    }

    void detailsPane()
    {
        Fixture f;
        f.domain.snapshotList = {StandInDomain::snapshot("base", {}, "first one"),
                                 StandInDomain::snapshot("next", "base", "second one")};
        f.open();
        // The manager has to be shown, because isVisible() is false for a child of a hidden window
        // whatever the child's own state.
        f.manager->show();
        f.select(QStringLiteral("base"));
        auto* name = f.manager->findChild<QLineEdit*>(QStringLiteral("nameLineEdit"));
        auto* description = f.manager->findChild<QPlainTextEdit*>(QStringLiteral("descTextEdit"));
        QVERIFY(!name->isVisible());
        // Opening the pane must fill it from the row selected earlier, not wait for the next
        // selection.
        f.action("actionDetails")->setChecked(true);
        QCOMPARE(name->text(), QStringLiteral("base"));
        QCOMPARE(description->toPlainText(), QStringLiteral("first one"));
        f.select(QStringLiteral("next"));
        QCOMPARE(name->text(), QStringLiteral("next"));
        QCOMPARE(description->toPlainText(), QStringLiteral("second one"));
        // The pane displays the name but does not let it be edited.
        QVERIFY(!name->isEnabled());
    }

    void creationDialog()
    {
        StandInDomain domain;
        domain.snapshotList = {StandInDomain::snapshot("base")};
        SnapshotCreationDialog dialog(&domain);
        auto* name = dialog.findChild<WarningLineEdit*>(QStringLiteral("saveLineEdit"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("saveLabel"));
        auto* description = dialog.findChild<QPlainTextEdit*>(QStringLiteral("descTextEdit"));
        QPushButton* save = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}$")).match(name->text()).hasMatch());
        // The pattern above checks only the number of digits; parsing also checks that they form a
        // real date. A suggested name looks like "14112023-221320".
        QCOMPARE(QDateTime::fromString(name->text(), QStringLiteral("ddMMyyyy-hhmmss")).isValid(), true);

        dialog.show();
        // An empty name is refused without a message: the dialog stays open and the label turns
        // red.
        name->clear();
        save->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(label->styleSheet(), QStringLiteral("color: red"));

        // Taken since the dialog opened: the list at saving time counts.
        domain.snapshotList << StandInDomain::snapshot("late");
        name->setText(QStringLiteral("late"));
        QTest::ignoreMessage(QtCriticalMsg, "Snapshot name must be unique.");
        save->click();
        QVERIFY(dialog.isVisible());
        // The button lies inside the line edit, and isVisibleTo() asks whether it would show
        // there, apart from the state of the window.
        QVERIFY(name->findChild<QToolButton*>()->isVisibleTo(name));

        // This differs from "late" in case and in the blanks around it. The comparison is exact,
        // so it counts as a new name, and the blanks are kept in the result.
        name->setText(QStringLiteral(" Late "));
        description->setPlainText(QStringLiteral("two\nlines"));
        save->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const Vsr::Snapshot made = dialog.snapshot();
        QCOMPARE(made.name, QStringLiteral(" Late "));
        QCOMPARE(made.description, QStringLiteral("two\nlines"));
        // The dialog supplies just the name and the description; date and parent stay empty in
        // what it returns.
        QVERIFY(made.creationDate.isEmpty() && made.parent.isEmpty());
    }

    // A domain that goes while the creation dialog is open rejects it and
    // leaves the manager usable.
    void domainGoneDuringCreation()
    {
        // The domain is created on the heap because the test deletes it halfway. The Fixture keeps
        // its domain as a member, which could not be deleted this way.
        auto* domain = new StandInDomain;
        SnapshotManager manager(domain);
        // The watcher is armed before the action, because the trigger below does not return until
        // the modal dialog has closed.
        CpnTest::answerModal([domain](QWidget* modal) {
            if (!modal->inherits("Cpn::SnapshotCreationDialog"))
                return false;
            // The deletion is queued, so it runs from the event loop while the dialog is still
            // open, and not inside this callback.
            QMetaObject::invokeMethod(modal, [domain] { delete domain; }, Qt::QueuedConnection);
            return true;
        });
        manager.findChild<QAction*>(QStringLiteral("actionCreate_snapshot"))->trigger();
        QVERIFY(manager.findChild<QTreeView*>()->isEnabled());
    }
};

QTEST_MAIN(TestSnapshotManager)
#include "tst_snapshotmanager.moc"
