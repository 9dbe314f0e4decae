/*
 * Edits the window size option, the language and the password generator's character set and
 * length. The constructor fills the language list from the translation catalogues in the program's
 * resources, then load() puts the stored values into the widgets and save() writes them back under
 * three groups. validate() serves twice: it runs at each change of the character field, to tidy
 * the text and colour it, and again when the dialog asks whether the page may be saved. The
 * language index found by load() decides when the restart notice shows.
 */
#include "GlobalSettingsWidget.h"

#include "NamedWidget.h"
#include "PasswordGenerator.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Cpn {

namespace {

// Looks up a text marked with QT_TRANSLATE_NOOP at the call; the context name here and in the
// marks must stay the same or the translation is not found.
QString globalText(const char *text)
{
    return QCoreApplication::translate("GlobalSettingsWidget", text);
}

} // namespace

// Used both when no character set is stored and by the Reset button, so the two cannot differ.
QString GlobalSettingsWidget::defaultAllowedCharacters()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

GlobalSettingsWidget::GlobalSettingsWidget(QWidget *parent)
    : ApplicationSettingsInterfacePage(parent)
{
    setObjectName(QStringLiteral("GlobalSettingsWidget"));
    resize(400, 400);
    setWindowTitle(QString());

    auto *verticalLayout = named(new QVBoxLayout(this), "verticalLayout");

    auto *globalGroup = named(new QGroupBox(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Global settings")), this), "globalSettingsGroupBox");
    auto *formLayout2 = named(new QFormLayout(globalGroup), "formLayout_2");
    formLayout2->addRow(named(new QLabel(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Save window size on exit:")), globalGroup), "saveWindowLabel", "control-label"),
                        m_windowsSizeCheckBox = named(new QCheckBox(globalGroup), "windowsSizeCheckBox", "checkbox checkbox--darken"));
    formLayout2->addRow(named(new QLabel(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Language:")), globalGroup), "languageLabel", "control-label"),
                        m_languageComboBox = named(new QComboBox(globalGroup), "languageComboBox", "select select--darken"));
    // Translators are installed when the program starts: a language chosen
    // here applies from the next start, which the page says.
    m_languageRestartLabel = named(new QLabel(tr("Restart caprona to use the language chosen."), globalGroup),
                                   "languageRestartLabel", "control-label");
    m_languageRestartLabel->setWordWrap(true);
    m_languageRestartLabel->hide();
    formLayout2->addRow(QString(), m_languageRestartLabel);
    verticalLayout->addWidget(globalGroup);

    auto *pwdGroup = named(new QGroupBox(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Password generator settings")), this), "pwdGeneratorSettingsGroupBox");
    auto *formLayout = named(new QFormLayout(pwdGroup), "formLayout");
    m_pwdCharactersLabel = named(new QLabel(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Allowed characters: ")), pwdGroup), "pwdCharactersLabel", "control-label");
    auto *hLayout3 = named(new QHBoxLayout(), "horizontalLayout_3");
    m_pwdCharactersLineEdit = named(new QLineEdit(pwdGroup), "pwdCharactersLineEdit", "input text-input text-input--darken");
    auto *resetButton = named(new QToolButton(pwdGroup), "pwdCharactersDefaultButton");
    resetButton->setText(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Reset")));
    resetButton->setToolTip(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Revert to default")));
    hLayout3->addWidget(m_pwdCharactersLineEdit);
    hLayout3->addWidget(resetButton);
    formLayout->addRow(m_pwdCharactersLabel, hLayout3);
    formLayout->addRow(named(new QLabel(globalText(QT_TRANSLATE_NOOP("GlobalSettingsWidget", "Password length:")), pwdGroup), "pwdLengthLabel", "control-label"),
                       m_pwdLengthSpinBox = named(new QSpinBox(pwdGroup), "pwdLengthSpinBox", "input number-input number-input--darken"));
    // A generated password must pass the account dialogs, which require at
    // least MinimumPasswordLength characters.
    m_pwdLengthSpinBox->setRange(MinimumPasswordLength, 99);
    verticalLayout->addWidget(pwdGroup);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Tab goes from the character field to the length and reaches Reset last, although that button
    // sits right beside the field.
    setTabOrder(m_windowsSizeCheckBox, m_languageComboBox);
    setTabOrder(m_languageComboBox, m_pwdCharactersLineEdit);
    setTabOrder(m_pwdCharactersLineEdit, m_pwdLengthSpinBox);
    setTabOrder(m_pwdLengthSpinBox, resetButton);
    // Ties on_pwdCharactersDefaultButton_clicked() to the child with that object name. It has to
    // run after the button is made, and renaming only one of the two would break the link.
    QMetaObject::connectSlotsByName(this);

    // Languages offered: the system's language, English (the texts' own
    // language), then the language of every GUI catalogue compiled into the
    // program. Each language is named in its own language, so these names are
    // not translated; the item data is the code stored under "Korrin/Lang".
    m_languageComboBox->addItem(tr("default"));
    // Added by hand because the texts in the source are English already and need no catalogue to
    // be offered.
    m_languageComboBox->addItem(QStringLiteral("English"), QStringLiteral("en"));
    const QString prefix = QStringLiteral("caprona_");
    const QStringList catalogues = QDir(QStringLiteral(":/translations"))
                                       .entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString &catalogue : catalogues) {
        // Cuts the suffix and the 8 characters of the prefix, so a catalogue whose base name ends
        // in "_de" after that prefix gives the code "de".
        const QString code = QFileInfo(catalogue).completeBaseName().mid(prefix.size());
        // Some languages write their own name in lower case, such as "français", so the first
        // letter is raised to match the other items. When the locale has no name to give, the item
        // shows the code itself.
        QString name = QLocale(code).nativeLanguageName();
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        m_languageComboBox->addItem(name.isEmpty() ? code : name, code);
    }

    // Keeps the colours and tool tips in step with the typing; the result is of no use here, as
    // the dialog asks again before saving.
    connect(m_pwdCharactersLineEdit, &QLineEdit::textChanged, this, [this] { validate(); });
    // Connected after the items are added, so filling the list does not trigger it. Going back to
    // the loaded language hides the notice again, since nothing would change at the next start.
    connect(m_languageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_languageRestartLabel->setVisible(index != m_loadedLanguageIndex); });
}

GlobalSettingsWidget::~GlobalSettingsWidget() = default;

void GlobalSettingsWidget::load(QSettings *settings)
{
    // The dialog hands the same store to the other pages, so each group opened must be closed
    // again; one left open would prefix the keys read after it.
    settings->beginGroup(QStringLiteral("mainWindowSettings"));
    m_windowsSizeCheckBox->setChecked(settings->value(QStringLiteral("mainWindowSizeIsSaved"), true).toBool());
    settings->endGroup();

    settings->beginGroup(QStringLiteral("password"));
    // The value is shown as stored; if setting it changes the field's text, validate() runs and
    // may shorten it.
    m_allowedCharacters = settings->value(QStringLiteral("allowedCharacters"), defaultAllowedCharacters()).toString();
    m_passwordLength = settings->value(QStringLiteral("length"), 10).toInt();
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Korrin"));
    const QString language = settings->value(QStringLiteral("Lang"), QString()).toString();
    settings->endGroup();

    m_pwdCharactersLineEdit->setText(m_allowedCharacters);
    // The spin box limits the value to its range, so a stored length of 200 appears as 99, and Ok
    // would then store 99.
    m_pwdLengthSpinBox->setValue(m_passwordLength);
    // No language stored (or an empty one) is the system's language: the
    // "default" item, the first.
    m_loadedLanguageIndex = language.isEmpty()
                                ? 0
                                : m_languageComboBox->findData(language, Qt::UserRole,
                                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored code that no item carries gives -1, which leaves the list without a selection. The
    // loaded index is set before this call because the change handler compares with it.
    m_languageComboBox->setCurrentIndex(m_loadedLanguageIndex);
    m_languageRestartLabel->hide();
}

// Drops a character equal to the one just before it and accepts the rest from 5 characters up.
// Only neighbours are compared: "aabcd" becomes "abcd" and is refused with 4, while "abab" stays
// as it is. This changes the field, so a caller should read the text after the call.
bool GlobalSettingsWidget::validate()
{
    const QString text = m_pwdCharactersLineEdit->text();
    const int cursor = m_pwdCharactersLineEdit->cursorPosition();
    QString collapsed;
    int keptBeforeCursor = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (collapsed.isEmpty() || collapsed.back() != text.at(i)) {
            collapsed.append(text.at(i));
            // Counts the kept characters left of the cursor. With "abbc" and the cursor at 3, "a"
            // and the first "b" count, so the text becomes "abc" with the cursor at 2, still
            // before the "c".
            if (i < cursor)
                ++keptBeforeCursor;
        }
    }
    if (collapsed != text) {
        // Writing the text back would re-enter through textChanged. The
        // cursor stays after the characters kept before it, so that typing
        // goes on where it was.
        const QSignalBlocker blocker(m_pwdCharactersLineEdit);
        m_pwdCharactersLineEdit->setText(collapsed);
        m_pwdCharactersLineEdit->setCursorPosition(keptBeforeCursor);
    }
    // Clears what an earlier refusal set, because the same widgets are reused for each check.
    if (collapsed.size() > 4) {
        m_pwdCharactersLineEdit->setStyleSheet(QString());
        m_pwdCharactersLabel->setStyleSheet(QString());
        m_pwdCharactersLineEdit->setToolTip(QString());
        m_pwdCharactersLabel->setToolTip(QString());
        return true;
    }
    m_pwdCharactersLineEdit->setStyleSheet(QStringLiteral("color:darkred;"));
    m_pwdCharactersLabel->setStyleSheet(QStringLiteral("color:#FF2020;"));
    m_pwdCharactersLineEdit->setToolTip(tr("Not enough characters to generate passwords"));
    m_pwdCharactersLabel->setToolTip(tr("Not enough characters to generate passwords"));
    return false;
}

void GlobalSettingsWidget::save(QSettings *settings)
{
    settings->beginGroup(QStringLiteral("mainWindowSettings"));
    settings->setValue(QStringLiteral("mainWindowSizeIsSaved"), m_windowsSizeCheckBox->isChecked());
    settings->endGroup();

    settings->beginGroup(QStringLiteral("password"));
    // Takes the text from the field, which the dialog's call to validate() has already collapsed
    // and accepted just before.
    settings->setValue(QStringLiteral("allowedCharacters"), m_pwdCharactersLineEdit->text());
    settings->setValue(QStringLiteral("length"), m_pwdLengthSpinBox->value());
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Korrin"));
    // The "default" item has no code: the system's language applies.
    if (m_languageComboBox->currentIndex() >= 0 && m_languageComboBox->currentData().isNull())
        settings->remove(QStringLiteral("Lang"));
    else
        settings->setValue(QStringLiteral("Lang"), m_languageComboBox->currentData().toString());
    settings->endGroup();
}

QToolButton *GlobalSettingsWidget::createButton()
{
    return createToolButton(tr("Main"), iconFromResource(ICON_SETTINGS_32));
}

// Changes only the page; the store keeps its old set until Ok. If the text differs, setting it
// runs validate() through textChanged, which clears a warning left by a set that was too short.
void GlobalSettingsWidget::on_pwdCharactersDefaultButton_clicked()
{
    m_allowedCharacters = defaultAllowedCharacters();
    m_pwdCharactersLineEdit->setText(m_allowedCharacters);
}

} // namespace Cpn
