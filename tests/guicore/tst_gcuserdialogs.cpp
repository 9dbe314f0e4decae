// The user editor and the user clone dialog on their own: what OK accepts
// and what it marks red, the trimmed and lower-case names, the shortest
// password, the group lists, a generated password shown until the next
// keystroke, and a new account that starts without global rights.
#include <UserCloneDialog.h>
#include <UserEditDialog.h>

#include <korrin/usermanager.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace
{

// Builds the account that a dialog gets. The flag selects both the id and the dates: an existing
// user has id 12 and non-zero dates, a new one has id -1 and dates of 0, which the editor shows as
// "N/A". The first and last name are always filled in, so a test that leaves those fields alone
// still passes the check for empty names.
Korrin::UserPtr makeUser(bool existing, const QString& name)
{
    Korrin::UserPtr user = new Korrin::User;
    user->id = existing ? 12 : -1;
    user->hSetId = -1;
    user->name = name;
    user->firstname = QStringLiteral("Jean");
    user->lastname = QStringLiteral("Dupont");
    user->isEnabled = true;
    user->createdOn = existing ? 1600000000000 : 0;
    user->modifiedOn = existing ? 1600000000000 : 0;
    return user;
}

// Searches the whole tree below the parent, by type and object name. A missing child ends the
// whole test program through qFatal, so callers use the result without a null check; a renamed
// widget shows up as that message.
template<class T>
T* child(const QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if(!found)
    {
        qFatal("no child %s", name);
    }
    return found;
}

// QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for input by the user.
// Tests about typing therefore send key events instead.
void setText(const QWidget& parent, const char* name, const QString& text)
{
    child<QLineEdit>(parent, name)->setText(text);
}

// The labels of the dialog that OK marked red, each with the reason its
// tool tip gives: "labelPassword: why".
QStringList redLabels(const QWidget& dialog)
{
    QStringList red;
    for(QLabel* label : dialog.findChildren<QLabel*>())
    {
        if(label->styleSheet().contains(QLatin1String("red")))
        {
            red.append(label->objectName() + QStringLiteral(": ") + label->toolTip());
        }
        else if(!label->toolTip().isEmpty())
        {
            // A tool tip without the red style is listed too, with its own wording. A reason left
            // behind after its mark is gone thus makes the comparison fail instead of going
            // unnoticed.
            red.append(label->objectName() + QStringLiteral(" (not red): ") + label->toolTip());
        }
    }
    // findChildren returns the labels in the order of the widget tree. Sorting makes the result
    // independent of the layout, and the expected lists must be written in sorted order.
    red.sort();
    return red;
}

// These three texts are compared with the tool tips character by character, so a change of wording
// in a dialog has to be repeated here.
const QString Empty = QStringLiteral("This field must not be empty.");
const QString Differ = QStringLiteral("The password and its confirmation differ.");
const QString TooShort = QStringLiteral("The password must have at least 8 characters.");

// Gives the same "label: reason" form that redLabels() builds, for use in the expected lists.
QString marked(const char* label, const QString& why)
{
    return QLatin1String(label) + QStringLiteral(": ") + why;
}

// The dialogs here are never shown or executed: the click runs the check directly, and result()
// can be read right afterwards. As result() starts at 0, which is QDialog::Rejected, a refused OK
// is seen as a result that has not changed.
void pressOk(const QWidget& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Writes each row as "text=id", with the id taken from the item's user role: group 2 named beta
// gives "beta=2". Rows keep the order of the list, so the order can be compared as well.
QStringList listed(const QWidget& dialog, const char* list)
{
    QStringList texts;
    auto* widget = child<QListWidget>(dialog, list);
    for(int row = 0; row < widget->count(); ++row)
    {
        texts.append(QStringLiteral("%1=%2").arg(widget->item(row)->text()).arg(widget->item(row)->data(Qt::UserRole).toLongLong()));
    }
    return texts;
}

} // namespace

class tst_GcUserDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The red column alone decides whether a row expects OK to be accepted. The two stored columns
    // are compared only when it is empty, so refused rows leave them blank.
    void editorChecks_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPassword");

        const QString good = QStringLiteral("Secret-42");
        const QString last = QStringLiteral("Dupont");
        const QStringList none;
        // The confirmation comes first because redLabels() sorts: "labelConfirmPassword" is before
        // "labelPassword".
        const auto both = [](const QString& why) {
            return QStringList{ marked("labelConfirmPassword", why), marked("labelPassword", why) };
        };
        QTest::newRow("new, complete") << false << "" << "bob" << "Bob" << last << good << good << none << "bob" << good;
        QTest::newRow("new, name trimmed") << false << "" << "  bob  " << "Bob" << last << good << good << none << "bob"
                                           << good;
        QTest::newRow("new, no password") << false << "" << "bob" << "Bob" << last << "" << "" << both(Empty) << ""
                                          << "";
        // "Short-1" has 7 characters, one below the minimum of 8. The confirmation matches, so
        // only the password label is marked.
        QTest::newRow("new, too short") << false << "" << "bob" << "Bob" << last << "Short-1" << "Short-1"
                                        << QStringList{ marked("labelPassword", TooShort) } << "" << "";
        QTest::newRow("new, confirmation differs") << false << "" << "bob" << "Bob" << last << good << "Secret-43"
                                                   << both(Differ) << "" << "";
        // Three blanks count as an empty first name, as the field is judged by its trimmed text.
        QTest::newRow("new, blank first name") << false << "" << "bob" << "   " << last << good << good
                                               << QStringList{ marked("labelFirstName", Empty) } << "" << "";
        // Both labels are expected at once: the check goes on after the first empty field instead
        // of stopping there.
        QTest::newRow("new, no first nor last name")
            << false << "" << "bob" << "" << "" << good << good
            << QStringList{ marked("labelFirstName", Empty), marked("labelLastName", Empty) } << "" << "";
        QTest::newRow("new, empty name") << false << "" << " " << "Bob" << last << good << good
                                         << QStringList{ marked("labelUsername", Empty) } << "" << "";
        // For an existing user two empty password fields are valid. The empty string handed back
        // means that no new password was given.
        QTest::newRow("existing, password kept") << true << "bob" << "bob" << "Bob" << last << "" << "" << none << "bob"
                                                 << "";
        // Blanks are not the same as an untouched field. Something was entered, and it trims to
        // nothing, so OK refuses it although an empty field would pass for this user.
        QTest::newRow("existing, blank password") << true << "bob" << "bob" << "Bob" << last << "   " << "   "
                                                  << both(Empty) << "" << "";
        // Password and confirmation are trimmed before they are compared: " Secret-42 " and
        // "Secret-42" match, and the trimmed text is handed back.
        QTest::newRow("existing, password trimmed") << true << "bob" << "bob" << "Bob" << last << " Secret-42 "
                                                    << "Secret-42" << none << "bob" << good;
        // A blank inside a name is accepted as long as the name equals the stored one, so older
        // accounts can still be edited. The next row changes the name to "jean durand" and is
        // refused.
        QTest::newRow("existing, blank in unchanged name")
            << true << "jean dupont" << "jean dupont" << "Bob" << last << "" << "" << none << "jean dupont" << "";
        QTest::newRow("existing, blank in new name")
            << true << "jean dupont" << "jean durand" << "Bob" << last << "" << ""
            << QStringList{ marked("labelUsername", QStringLiteral("The user name must not contain a blank.")) } << ""
            << "";
    }

    void editorChecks()
    {
        QFETCH(bool, existing);
        QFETCH(QString, original);
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, red);
        QFETCH(QString, storedName);
        QFETCH(QString, storedPassword);

        Korrin::UserPtr user = makeUser(existing, original);
        // The start value is neither empty nor a password of any row. It shows whether OK wrote to
        // the string at all, even where the expected password is empty.
        QString handedBack = QStringLiteral("untouched");
        Cpn::UserEditDialog dialog(user, handedBack, {});
        setText(dialog, "leUsername", name);
        setText(dialog, "leFirstName", first);
        setText(dialog, "leLastName", last);
        setText(dialog, "lePassword", password);
        setText(dialog, "leConfirmPassword", confirmation);
        pressOk(dialog);

        QCOMPARE(redLabels(dialog), red);
        // One expectation drives the rest: no red label means accepted, and a single red label
        // means that the dialog stays open.
        const bool accepted = red.isEmpty();
        QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if(accepted)
        {
            // The dialog writes into the same user object that the test passed in, so the result
            // is read from there.
            QCOMPARE(user->name, storedName);
            QCOMPARE(handedBack, storedPassword);
        }
        else
        {
            // A refused OK writes nothing.
            QCOMPARE(user->name, original);
            QCOMPARE(handedBack, QStringLiteral("untouched"));
            // Fixed and pressed again: the marks and their reasons go.
            if(!existing && red.size() == 1 && red.first().startsWith(QLatin1String("labelFirstName")))
            {
                setText(dialog, "leFirstName", QStringLiteral("Bob"));
                pressOk(dialog);
                QCOMPARE(redLabels(dialog), QStringList());
            }
        }
    }

    void newUserStartsWithoutGlobalRights()
    {
        // An empty group table is enough here, as this test does not look at the lists.
        Korrin::UserPtr user = makeUser(false, QString());
        QString password;
        Cpn::UserEditDialog dialog(user, password, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New user properties"));
        QVERIFY(!child<QCheckBox>(dialog, "cbIsosManage")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "cbCustomResourcesManage")->isChecked());
        QCOMPARE(child<QLabel>(dialog, "labelCreationInfo")->text(), QStringLiteral("N/A"));
        QVERIFY(child<QLineEdit>(dialog, "lePassword")->placeholderText().isEmpty());

        // Without a session neither right is registered: both have id 0,
        // the checked one to grant and the other to revoke.
        child<QCheckBox>(dialog, "cbIsosManage")->setChecked(true);
        // First and last name are not set here. The dialog has filled them from the user made by
        // makeUser(), and OK would refuse empty ones.
        setText(dialog, "leUsername", QStringLiteral("bob"));
        setText(dialog, "lePassword", QStringLiteral("Secret-42"));
        setText(dialog, "leConfirmPassword", QStringLiteral("Secret-42"));
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The first set holds the rights to grant, the second those to revoke. As both ids are 0,
        // one entry in each set shows that one box went each way: with both boxes checked the
        // second set would be empty.
        const auto changes = dialog.rightChanges();
        QCOMPARE(changes.first, QSet<qint64>{ 0 });
        QCOMPARE(changes.second, QSet<qint64>{ 0 });
    }

    // The stars are only placeholder text. The fields themselves stay empty, which is what lets OK
    // keep the old password.
    void existingUserShowsStars()
    {
        Korrin::UserPtr user = makeUser(true, QStringLiteral("bob"));
        QString password;
        Cpn::UserEditDialog dialog(user, password, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("bob properties"));
        QCOMPARE(child<QLineEdit>(dialog, "lePassword")->placeholderText(), QStringLiteral("********"));
        QCOMPARE(child<QLineEdit>(dialog, "leConfirmPassword")->placeholderText(), QStringLiteral("********"));
        QVERIFY(child<QLabel>(dialog, "labelCreationInfo")->text() != QStringLiteral("N/A"));
    }

    void typedNameTurnsLowerCase()
    {
        Korrin::UserPtr user = makeUser(true, QStringLiteral("Legacy"));
        QString password;
        Cpn::UserEditDialog dialog(user, password, {});
        auto* field = child<QLineEdit>(dialog, "leUsername");
        // A stored name keeps its case until it is edited.
        QCOMPARE(field->text(), QStringLiteral("Legacy"));
        field->clear();
        // Key events take the path of real typing, capitals included: "MiXed" has to arrive as
        // "mixed".
        QTest::keyClicks(field, QStringLiteral("MiXed"));
        QCOMPARE(field->text(), QStringLiteral("mixed"));
    }

    void groupsMoveBetweenLists()
    {
        Korrin::UserPtr user = makeUser(true, QStringLiteral("bob"));
        // 99 is no known group: it is neither shown nor kept.
        user->groups = Korrin::LongList{ 2, 99 };
        QString password;
        // QHash has no fixed iteration order, so the order of alpha and gamma in the available
        // list is not known beforehand. The test reads the order from the list and derives later
        // expectations from it.
        const QHash<qint64, QString> groups{ { 1, "alpha" }, { 2, "beta" }, { 3, "gamma" } };
        Cpn::UserEditDialog dialog(user, password, groups);
        QCOMPARE(listed(dialog, "listGroups"), QStringList{ "beta=2" });
        QStringList available = listed(dialog, "listAvailableGroups");
        QCOMPARE(available.size(), 2);

        child<QToolButton>(dialog, "allAll")->click();
        // Groups that move are added behind those already there: beta stays first, followed by the
        // other two in the order they had.
        QCOMPARE(listed(dialog, "listGroups"), QStringList{ "beta=2" } + available);
        QVERIFY(listed(dialog, "listAvailableGroups").isEmpty());
        const QStringList inOrder = listed(dialog, "listGroups");
        child<QToolButton>(dialog, "removeAll")->click();
        QCOMPARE(listed(dialog, "listAvailableGroups"), inOrder);
        QVERIFY(listed(dialog, "listGroups").isEmpty());

        auto* availableList = child<QListWidget>(dialog, "listAvailableGroups");
        // Row 2 is the third and last one. If the order is beta, alpha, gamma, this selects gamma,
        // and after OK the user's groups are just { 3 }.
        availableList->item(2)->setSelected(true);
        child<QToolButton>(dialog, "addSelected")->click();
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The expected id is the part behind "=" in the recorded text, so "gamma=3" gives 3. Group
        // 2 is gone because it was moved out, and 99 because it never had a row.
        QCOMPARE(user->groups, Korrin::LongList{ Ice::Long(inOrder.at(2).section('=', 1).toLongLong()) });
    }

    void generatedPasswordShownUntilTyping()
    {
        Korrin::UserPtr user = makeUser(false, QString());
        QString password;
        Cpn::UserEditDialog dialog(user, password, {});
        auto* first = child<QLineEdit>(dialog, "lePassword");
        auto* second = child<QLineEdit>(dialog, "leConfirmPassword");
        child<QToolButton>(dialog, "toolButton")->click();
        // The generated text itself is not known, so the test checks that it exists, is the same
        // in both fields and is readable.
        QVERIFY(!first->text().isEmpty());
        QCOMPARE(second->text(), first->text());
        QCOMPARE(first->echoMode(), QLineEdit::Normal);
        QCOMPARE(second->echoMode(), QLineEdit::Normal);
        // The End key puts the cursor behind the text, so the next key adds a character. It is
        // typed into the confirmation only, yet both fields must hide their text again.
        QTest::keyClick(second, Qt::Key_End);
        QTest::keyClicks(second, QStringLiteral("x"));
        QCOMPARE(first->echoMode(), QLineEdit::Password);
        QCOMPARE(second->echoMode(), QLineEdit::Password);
    }

    // The expected password needs no column: every accepted row ends up with "Secret-42". Refused
    // rows have a stored count of 0, which is not compared.
    void cloneChecks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<int>("storedCount");

        const auto both = [](const QString& why) {
            return QStringList{ marked("labelConfirmPassword", why), marked("labelPassword", why) };
        };
        QTest::newRow("three") << 3 << "Secret-42" << "Secret-42" << QStringList() << 3;
        QTest::newRow("blanks around") << 1 << "  Secret-42 " << "Secret-42" << QStringList() << 1;
        // QSpinBox clamps a value outside its range instead of refusing it: 150 becomes 99 here,
        // and 0 becomes 1 in the next row. OK therefore never sees a bad count.
        QTest::newRow("above the maximum") << 150 << "Secret-42" << "Secret-42" << QStringList() << 99;
        QTest::newRow("below the minimum") << 0 << "Secret-42" << "Secret-42" << QStringList() << 1;
        QTest::newRow("empty") << 1 << "" << "" << both(Empty) << 0;
        QTest::newRow("differs") << 1 << "Secret-42" << "Secret-24" << both(Differ) << 0;
        QTest::newRow("too short") << 1 << "Short-1" << "Short-1" << QStringList{ marked("labelPassword", TooShort) }
                                   << 0;
    }

    void cloneChecks()
    {
        QFETCH(int, count);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, red);
        QFETCH(int, storedCount);

        int cloneCount = 0;
        QString handedBack;
        // The name contains markup on purpose. It has to appear literally, and a QLabel left on
        // its automatic format would show bold text instead of the tags.
        Cpn::UserCloneDialog dialog(QStringLiteral("<b>bob</b>"), cloneCount, handedBack);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Clone <b>bob</b>"));
        QCOMPARE(child<QLabel>(dialog, "labelUsernameInfo")->textFormat(), Qt::PlainText);
        child<QSpinBox>(dialog, "sbCloneCount")->setValue(count);
        setText(dialog, "lePassword", password);
        setText(dialog, "leConfirmPassword", confirmation);
        pressOk(dialog);
        QCOMPARE(redLabels(dialog), red);
        QCOMPARE(dialog.result(), red.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if(red.isEmpty())
        {
            QCOMPARE(cloneCount, storedCount);
            QCOMPARE(handedBack, QStringLiteral("Secret-42"));
        }
        else
        {
            // A refused OK must not hand back what was typed, not even where only the length was
            // wrong.
            QVERIFY(handedBack.isEmpty());
        }
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(tst_GcUserDialogs)
#include "tst_gcuserdialogs.moc"
