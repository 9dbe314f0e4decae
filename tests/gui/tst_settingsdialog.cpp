/*
 * Checks the settings dialog and its pages against a QSettings store that is emptied before each
 * test and row. A test writes stored values, builds the dialog or a single page, works the widgets
 * found by object name and then reads the store again. The dialog tests follow the Ok button,
 * which goes through the pages in order, saves those that are valid and stops at the first that is
 * not. The page tests call load, validate and save themselves. The store is pointed at a temporary
 * folder, which has to happen before the first QSettings is opened.
 */
#include "ApplicationSettingsDialog.h"
#include "DialogButtonListWidget.h"
#include "EntitiesSettingsPage.h"
#include "GlobalSettingsWidget.h"
#include "ModalAnswer.h"
#include "TopologyFormatSettingsWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        // Searches the whole tree below the widget by object name and type, so the names and types
        // in the pages must stay in step with those used below.
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }
    // Builds a new QSettings in the caller's place, as the class cannot be copied. Objects on the
    // same store within one process share their data, so a fresh one sees what the dialog has just
    // written, without a sync.
    static QSettings store()
    {
        return QSettings(QStringLiteral("ostrelle"), QStringLiteral("caprona"));
    }
    static void clearStore()
    {
        QSettings s(QStringLiteral("ostrelle"), QStringLiteral("caprona"));
        s.clear();
        s.sync();
    }
    static void pressOk(ApplicationSettingsDialog &dialog)
    {
        // click() runs the connected slots before it returns, so the result can be checked on the
        // next line. It also works on a dialog that is not shown.
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CpnTest::useTemporarySettings(m_dir);
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona"));
    }

    // Runs before every data row as well, so a row never sees what the previous one stored.
    void init() { clearStore(); }

    void opensOnMainPage()
    {
        ApplicationSettingsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Application settings"));
        QCOMPARE(dialog.stackedWidget()->currentIndex(), 0);
        QCOMPARE(dialog.stackedWidget()->count(), 3);
        QCOMPARE(dialog.listWidget()->currentButton()->text(), QStringLiteral("Main"));
        QVERIFY(dialog.listWidget()->currentButton()->isChecked());
        QCOMPARE(dialog.buttonBox()->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

        // Buttons and pages share their index, so choosing button 2 must bring up the third page.
        dialog.listWidget()->setCurrentButton(2);
        QVERIFY(qobject_cast<EntitiesSettingsPage *>(dialog.stackedWidget()->currentWidget()));
        dialog.listWidget()->setCurrentButton(0);
        QVERIFY(qobject_cast<GlobalSettingsWidget *>(dialog.stackedWidget()->currentWidget()));
    }

    void freshStoreOkWritesDefaults()
    {
        ApplicationSettingsDialog dialog;
        auto *topology = dialog.pages().at(1);
        // The labels show a colour with "#", while the store holds it without: "#666666" is saved
        // as "666666" below.
        QCOMPARE(child<QLabel>(topology, "labelColor")->text(), QStringLiteral("#666666"));
        QCOMPARE(child<QLabel>(topology, "labelWireColor")->text(), QStringLiteral("#000000"));
        QVERIFY(child<QCheckBox>(topology, "mosaicTabCheckBox")->isEnabled());
        QVERIFY(!child<QCheckBox>(topology, "mosaicTabCheckBox")->isChecked());
        // No language stored: the system's, "default".
        QCOMPARE(child<QComboBox>(dialog.pages().at(0), "languageComboBox")->currentText(), QStringLiteral("default"));
        QVERIFY(dialog.pages().at(2)->findChild<QRadioButton *>(QStringLiteral("fullCloneButton"))->isChecked());

        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QSettings s = store();
        QCOMPARE(s.value("mainWindowSettings/mainWindowSizeIsSaved").toBool(), true);
        QCOMPARE(s.value("password/allowedCharacters").toString(), GlobalSettingsWidget::defaultAllowedCharacters());
        QCOMPARE(s.value("password/length").toInt(), 10);
        // Choosing "default" is stored as no key at all, not as a word.
        QVERIFY(!s.contains("Korrin/Lang"));
        QCOMPARE(s.value("Topology/DefaultBackgroundColor").toString(), QStringLiteral("666666"));
        QCOMPARE(s.value("Topology/WireDefaultColor").toString(), QStringLiteral("000000"));
        QCOMPARE(s.value("Topology/AngleForDroppingEntities").toDouble(), 60.0);
        QCOMPARE(s.value("Topology/RadiusForDroppingEntities").toInt(), 256);
        QCOMPARE(s.value("Topology/ElideMode").toInt(), 0);
        QCOMPARE(s.value("Topology/DisplayGrid").toBool(), false);
        QCOMPARE(s.value("Topology/MosaicTabEnabled").toBool(), false);
        QCOMPARE(s.value("Wires/wireOriginMode").toInt(), 0);
        QCOMPARE(s.value("Wires/wirePortNumbersOnHover").toBool(), false);
        QCOMPARE(s.value("Entity/DefaultCloneType").toInt(), 0);
        QCOMPARE(s.value("detachedTabOption").toInt(), 0);
    }

    void invalidPageStopsThePass()
    {
        {
            QSettings s = store();
            // Colours are stored as bare hex digits, so "red" is refused, although QColor knows
            // that name.
            s.setValue("Topology/WireDefaultColor", "red");
            s.setValue("Entity/DefaultCloneType", 1);
        }
        ApplicationSettingsDialog dialog;
        dialog.show();
        auto *topology = dialog.pages().at(1);
        auto *title = child<QLabel>(topology, "wireColorTitle");
        // Marked as soon as the bad value is loaded, before any Ok.
        QCOMPARE(title->styleSheet(), QStringLiteral("color:#FF2020;"));
        // One edit on the page before the invalid one and one on the page after it, to see how far
        // the pass gets.
        child<QSpinBox>(dialog.pages().at(0), "pwdLengthSpinBox")->setValue(20);
        child<QRadioButton>(dialog.pages().at(2), "fullCloneButton")->setChecked(true);

        pressOk(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.stackedWidget()->currentIndex(), 1);
        QCOMPARE(dialog.listWidget()->currentButton()->text(), QStringLiteral("Topology"));
        QCOMPARE(store().value("password/length").toInt(), 20);      // Main was saved
        QCOMPARE(store().value("Entity/DefaultCloneType").toInt(), 1); // Entities was not
        // The invalid page saves nothing, not even its valid background colour.
        QVERIFY(!store().contains("Topology/DefaultBackgroundColor"));

        // Picking a colour fixes the page; the next Ok saves everything.
        auto *page = static_cast<TopologyFormatSettingsWidget *>(topology);
        // The prompt given here answers at once, so the test does not wait for a user. The red it
        // returns is stored as "ff0000", in lower case and without "#".
        page->setColorPrompt([](const QColor &, QWidget *, const QString &) { return QColor(Qt::red); });
        child<QToolButton>(topology, "tbWireColor")->click();
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store().value("Topology/WireDefaultColor").toString(), QStringLiteral("ff0000"));
        // The full clone chosen before the first Ok is still selected on its page and is saved
        // now, replacing the 1.
        QCOMPARE(store().value("Entity/DefaultCloneType").toInt(), 0);
    }

    void cancelWritesNothing()
    {
        ApplicationSettingsDialog dialog;
        child<QSpinBox>(dialog.pages().at(0), "pwdLengthSpinBox")->setValue(33);
        child<QCheckBox>(dialog.pages().at(2), "cbDetachedTab")->setChecked(true);
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // init() left the store empty, so this also shows that opening the dialog writes nothing.
        QVERIFY(store().allKeys().isEmpty());
    }

    // Ok stopped by an invalid page has saved the pages before it; leaving
    // the dialog without Ok puts the store back as it was, keys added by
    // the pass removed.
    void leavingAfterAStoppedPassRestoresTheStore_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("window closed") << "close";
    }

    void leavingAfterAStoppedPassRestoresTheStore()
    {
        QFETCH(QString, how);
        {
            QSettings s = store();
            // This key exists beforehand, while the language has none: restoring must put back one
            // value and remove the other key altogether.
            s.setValue("password/length", 12);
            s.setValue("Topology/WireDefaultColor", "red");
        }
        // Copies keys and values into a map, so the comparison at the end covers the whole store
        // and is not affected by later writes.
        const auto contents = [] {
            QSettings s = store();
            QMap<QString, QVariant> all;
            for (const QString &key : s.allKeys())
                all.insert(key, s.value(key));
            return all;
        };
        const QMap<QString, QVariant> before = contents();

        ApplicationSettingsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *main = dialog.pages().at(0);
        child<QSpinBox>(main, "pwdLengthSpinBox")->setValue(20);
        child<QComboBox>(main, "languageComboBox")->setCurrentText(QStringLiteral("English"));
        pressOk(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(store().value("password/length").toInt(), 20);
        QCOMPARE(store().value("Korrin/Lang").toString(), QStringLiteral("en"));
        // A second stopped pass keeps the values of before the first one.
        child<QSpinBox>(main, "pwdLengthSpinBox")->setValue(30);
        // The stored length goes 12, 20, 30. The values to put back must be those from before the
        // first stopped pass; taken again here, they would bring back 20.
        pressOk(dialog);
        QCOMPARE(store().value("password/length").toInt(), 30);

        if (how == QLatin1String("cancel"))
            dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(contents(), before);
    }

    void allowedCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("valid");
        // Four characters fail and the five of the next row pass, so the minimum is five.
        QTest::newRow("four") << "abcd" << "abcd" << false;
        QTest::newRow("five") << "abcde" << "abcde" << true;
        QTest::newRow("runs collapse") << "aaaaabbbbbccccc" << "abc" << false;
        // Holds just two different characters but is valid: a repeat is dropped only next to its
        // twin, and the count is of characters, not of different ones.
        QTest::newRow("only neighbours") << "ababa" << "ababa" << true;
        QTest::newRow("empty") << "" << "" << false;
    }

    void allowedCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, valid);
        GlobalSettingsWidget page;
        auto *edit = child<QLineEdit>(&page, "pwdCharactersLineEdit");
        auto *label = child<QLabel>(&page, "pwdCharactersLabel");
        // Starts from another text, so that setting the typed one is a change in the "empty" row
        // too; setText with the same text signals nothing.
        edit->setText(QStringLiteral("XYZXYZ"));
        edit->setText(typed);
        QCOMPARE(page.validate(), valid);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(label->styleSheet(), valid ? QString() : QStringLiteral("color:#FF2020;"));
        QCOMPARE(edit->toolTip(), valid ? QString() : QStringLiteral("Not enough characters to generate passwords"));

        // Reset clears the mark.
        child<QToolButton>(&page, "pwdCharactersDefaultButton")->click();
        QCOMPARE(edit->text(), GlobalSettingsWidget::defaultAllowedCharacters());
        // The mark goes without another call to validate().
        QCOMPARE(label->styleSheet(), QString());
    }

    void typingARepeatKeepsOne()
    {
        GlobalSettingsWidget page;
        auto *edit = child<QLineEdit>(&page, "pwdCharactersLineEdit");
        edit->clear();
        // Sends one key at a time, so the second "d" is dropped as it arrives and "e" still lands
        // after the first.
        QTest::keyClicks(edit, QStringLiteral("abcdde"));
        QCOMPARE(edit->text(), QStringLiteral("abcde"));
    }

    // Typing anywhere in the allowed characters leaves the cursor after
    // what was typed, a dropped repeat included.
    void typingKeepsTheCursor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("inside") << "ABCDEFG" << 3 << "xy" << "ABCxyDEFG" << 5;
        // The "C" typed after the existing C is dropped and the cursor stays at 3.
        QTest::newRow("repeat of the previous") << "ABCDEFG" << 3 << "C" << "ABCDEFG" << 3;
        // The "D" typed before the existing D leaves the same text, but the cursor moves over that
        // D to 4, as if it had been typed.
        QTest::newRow("repeat of the next") << "ABCDEFG" << 3 << "D" << "ABCDEFG" << 4;
        // The "A" typed before the first A is dropped with the cursor moved to 1, then "Z" goes in
        // there and leaves the cursor at 2.
        QTest::newRow("at the start") << "ABCDEFG" << 0 << "AZ" << "AZBCDEFG" << 2;
        QTest::newRow("at the end") << "ABCDEFG" << 7 << "GH" << "ABCDEFGH" << 8;
    }

    void typingKeepsTheCursor()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, cursorAfter);
        GlobalSettingsWidget page;
        auto *edit = child<QLineEdit>(&page, "pwdCharactersLineEdit");
        edit->setText(text);
        edit->setCursorPosition(cursor);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->cursorPosition(), cursorAfter);
    }

    void mainPageLanguageAndLength_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("storedLength");
        QTest::addColumn<int>("length");
        // A null code means that the key must be gone after saving. The rows fix the length range
        // at 8 to 99; here 150 comes down to 99.
        QTest::newRow("default removes, long clamped") << "default" << QString() << 150 << 99;
        QTest::newRow("English stored as en, zero raised") << "English" << "en" << 0 << 8;
        // Shorter than the account dialogs accept: raised to their minimum.
        QTest::newRow("French stored as fr, 5 raised") << QStringLiteral("Français") << "fr" << 5 << 8;
        QTest::newRow("French stored as fr") << QStringLiteral("Français") << "fr" << 10 << 10;
    }

    void mainPageLanguageAndLength()
    {
        QFETCH(QString, choice);
        QFETCH(QString, code);
        QFETCH(int, storedLength);
        QFETCH(int, length);
        {
            QSettings s = store();
            // A code that no language in the list has, so loading selects nothing and the row's
            // choice below is a real change.
            s.setValue("Korrin/Lang", "xx");
            s.setValue("password/length", storedLength);
        }
        GlobalSettingsWidget page;
        QSettings s = store();
        page.load(&s);
        auto *combo = child<QComboBox>(&page, "languageComboBox");
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(child<QSpinBox>(&page, "pwdLengthSpinBox")->value(), length);
        combo->setCurrentText(choice);
        page.save(&s);
        QCOMPARE(s.contains("Korrin/Lang"), !code.isNull());
        QCOMPARE(s.value("Korrin/Lang").toString(), code);
        QCOMPARE(s.value("password/length").toInt(), length);

        // Loaded again, the stored code selects its language.
        GlobalSettingsWidget again;
        again.load(&s);
        QCOMPARE(child<QComboBox>(&again, "languageComboBox")->currentText(), choice);
    }

    // The language in force shows as chosen; choosing another says that it
    // applies from the next start, and choosing it back takes that away.
    void mainPageLanguageNeedsARestart_data()
    {
        // A QVariant can be invalid, which keeps "no key" apart from "key with an empty text";
        // both must show "default".
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing stored") << QVariant() << "default";
        QTest::newRow("empty") << QVariant(QString()) << "default";
        QTest::newRow("French") << QVariant(QStringLiteral("fr")) << QStringLiteral("Français");
        QTest::newRow("English") << QVariant(QStringLiteral("en")) << "English";
    }

    void mainPageLanguageNeedsARestart()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        {
            QSettings s = store();
            s.remove("Korrin/Lang");
            if (stored.isValid())
                s.setValue("Korrin/Lang", stored);
        }
        ApplicationSettingsDialog dialog;
        dialog.show();
        // isVisible() on the note needs its window shown; otherwise the checks for a hidden note
        // would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *combo = child<QComboBox>(dialog.pages().at(0), "languageComboBox");
        auto *note = child<QLabel>(dialog.pages().at(0), "languageRestartLabel");
        QCOMPARE(combo->currentText(), shown);
        QVERIFY(!note->isVisible());
        // Picks a language other than the one shown: French when English is shown, English in the
        // other rows.
        combo->setCurrentText(shown == QLatin1String("English") ? QStringLiteral("Français") : QStringLiteral("English"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Restart caprona to use the language chosen."));
        combo->setCurrentText(shown);
        QVERIFY(!note->isVisible());
    }

    void emptyStoredCharactersUnmarkedUntilOk()
    {
        // An empty text is stored here, which differs from a missing key: the missing one gives
        // the default characters.
        store().setValue("password/allowedCharacters", QString());
        ApplicationSettingsDialog dialog;
        dialog.show();
        auto *label = child<QLabel>(dialog.pages().at(0), "pwdCharactersLabel");
        QCOMPARE(label->styleSheet(), QString());
        pressOk(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(label->styleSheet(), QStringLiteral("color:#FF2020;"));
    }

    void topologyClampingAndModes()
    {
        {
            QSettings s = store();
            // 50 lies below the smallest radius, 400 above the largest angle and 7 beyond the
            // elide modes; the first two are clamped, the last leaves nothing selected.
            s.setValue("Topology/RadiusForDroppingEntities", 50);
            s.setValue("Topology/AngleForDroppingEntities", 400);
            s.setValue("Topology/ElideMode", 7);
            s.setValue("Topology/DisplayGrid", true);
            s.setValue("Topology/MosaicTabEnabled", true);
            s.setValue("Wires/wireOriginMode", 2);
        }
        TopologyFormatSettingsWidget page;
        QSettings s = store();
        page.load(&s);
        QCOMPARE(child<QSpinBox>(&page, "radiusDroppingSpinBox")->value(), 128);
        QCOMPARE(child<QDoubleSpinBox>(&page, "angleDroppingDoubleSpinBox")->value(), 360.0);
        QCOMPARE(child<QComboBox>(&page, "elidedModeComboBox")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(&page, "wireOriginModeComboBox")->currentText(), QStringLiteral("Fixed"));
        QVERIFY(child<QCheckBox>(&page, "enableGridModeCheckBox")->isChecked());
        // The stored mosaic choice is shown, and kept until changed.
        QVERIFY(child<QCheckBox>(&page, "mosaicTabCheckBox")->isChecked());
        child<QCheckBox>(&page, "enableGridModeCheckBox")->setChecked(false);
        page.save(&s);
        // Saving writes the clamped value back although the field was not touched: 50 became 128
        // on loading.
        QCOMPARE(s.value("Topology/RadiusForDroppingEntities").toInt(), 128);
        QCOMPARE(s.value("Topology/DisplayGrid").toBool(), false);
        QCOMPARE(s.value("Topology/MosaicTabEnabled").toBool(), true);
        child<QCheckBox>(&page, "mosaicTabCheckBox")->setChecked(false);
        page.save(&s);
        QCOMPARE(s.value("Topology/MosaicTabEnabled").toBool(), false);
        QCOMPARE(s.value("Wires/wireOriginMode").toInt(), 2);
        QCOMPARE(s.value("Topology/RadiusForDroppingEntities").toInt(), 128);

        // Together with 50 giving 128, this fixes the radius range at 128 to 1024.
        s.setValue("Topology/RadiusForDroppingEntities", 2000);
        page.load(&s);
        QCOMPARE(child<QSpinBox>(&page, "radiusDroppingSpinBox")->value(), 1024);
    }

    void colourPickAndCancel()
    {
        TopologyFormatSettingsWidget page;
        QSettings s = store();
        page.load(&s);
        auto *label = child<QLabel>(&page, "labelColor");
        QColor initial;
        page.setColorPrompt([&initial](const QColor &c, QWidget *, const QString &title) {
            initial = c;
            // An invalid QColor stands for a cancelled prompt. Any title but "Color" would get
            // blue and fail below, so the title is tested as well.
            return title == QLatin1String("Color") ? QColor() : QColor(Qt::blue);
        });
        child<QToolButton>(&page, "tbColor")->click();
        QCOMPARE(initial, QColor(0x66, 0x66, 0x66));
        QCOMPARE(label->text(), QStringLiteral("#666666"));
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel{background:#666666;}"));
    }

    void entitiesPage_data()
    {
        QTest::addColumn<QVariant>("cloneType");
        QTest::addColumn<QVariant>("detached");
        QTest::addColumn<bool>("linked");
        // The numbers are Qt::CheckState values: 0 unchecked, 1 partly checked, 2 checked.
        QTest::addColumn<int>("checkState");
        QTest::newRow("absent") << QVariant() << QVariant() << false << 0;
        QTest::newRow("linked, checked") << QVariant(1) << QVariant(2) << true << 2;
        // A clone type of 2 is read as linked and saved back as 1, while the detached option keeps
        // its 1.
        QTest::newRow("other non-zero, partial") << QVariant(2) << QVariant(1) << true << 1;
        // Text that is no number converts to 0, so both settings end up as if they were absent.
        QTest::newRow("not a number") << QVariant("abc") << QVariant("x") << false << 0;
    }

    void entitiesPage()
    {
        QFETCH(QVariant, cloneType);
        QFETCH(QVariant, detached);
        QFETCH(bool, linked);
        QFETCH(int, checkState);
        QSettings s = store();
        if (cloneType.isValid())
            s.setValue("Entity/DefaultCloneType", cloneType);
        if (detached.isValid())
            s.setValue("detachedTabOption", detached);
        EntitiesSettingsPage page;
        page.load(&s);
        QCOMPARE(child<QRadioButton>(&page, "linkedCloneButton")->isChecked(), linked);
        QCOMPARE(int(child<QCheckBox>(&page, "cbDetachedTab")->checkState()), checkState);
        QVERIFY(page.validate());
        page.save(&s);
        QCOMPARE(s.value("Entity/DefaultCloneType").toInt(), linked ? 1 : 0);
        QCOMPARE(s.value("detachedTabOption").toInt(), checkState);
        // The option is stored at the top level, not in the Entity group with the clone type.
        QVERIFY(!s.contains("Entity/detachedTabOption"));
    }

    // The languages are those of the catalogues compiled into the program,
    // named in their own language; translation files on disk add nothing.
    void languageListFromCompiledCatalogues()
    {
        // A translations folder beside the program, with an empty German catalogue put in it; its
        // mere name must not add a language.
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
        QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("/caprona_de.qm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        GlobalSettingsWidget page;
        // Removed once the page is built and before the checks, because a failing check leaves the
        // function at once.
        QDir(dir).removeRecursively();
        auto *combo = child<QComboBox>(&page, "languageComboBox");
        QStringList items;
        QVariantList codes;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
            codes << combo->itemData(i);
        }
        QCOMPARE(items, (QStringList{"default", "English", QStringLiteral("Français")}));
        // "default" carries no code, in line with saving it as a missing key; the others carry the
        // text that is stored.
        QCOMPARE(codes, (QVariantList{QVariant(), "en", "fr"}));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
