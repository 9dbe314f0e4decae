#include "AccountFormChecks.h"

#include <PasswordGenerator.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace Cpn
{

namespace
{

QString checkText(const char* text)
{
    return QCoreApplication::translate("Cpn::AccountFormChecks", text);
}

} // namespace

void setLabelValid(QLabel* label, bool valid, const QString& reason)
{
    label->setStyleSheet(valid ? QString() : QStringLiteral("QLabel{color:red;}"));
    const QString tip = valid ? QString() : reason;
    label->setToolTip(tip);
    if (QWidget* field = label->buddy())
        field->setToolTip(tip);
}

bool checkNotEmpty(QLabel* label, QString& text)
{
    text = text.trimmed();
    const bool valid = !text.isEmpty();
    setLabelValid(label, valid, emptyFieldText());
    return valid;
}

bool checkPasswordLength(QLabel* label, const QString& text)
{
    const bool valid = text.size() >= MinimumPasswordLength;
    setLabelValid(label, valid,
                  checkText(QT_TRANSLATE_NOOP("Cpn::AccountFormChecks", "The password must have at least %1 characters."))
                      .arg(MinimumPasswordLength));
    return valid;
}

QString emptyFieldText()
{
    return checkText(QT_TRANSLATE_NOOP("Cpn::AccountFormChecks", "This field must not be empty."));
}

QString passwordsDifferText()
{
    return checkText(QT_TRANSLATE_NOOP("Cpn::AccountFormChecks", "The password and its confirmation differ."));
}

void showGeneratedPassword(QLineEdit* password, QLineEdit* confirmation)
{
    const QString generated = generatePassword();
    password->setText(generated);
    confirmation->setText(generated);
    password->setEchoMode(QLineEdit::Normal);
    confirmation->setEchoMode(QLineEdit::Normal);
}

void hidePasswords(QLineEdit* password, QLineEdit* confirmation)
{
    password->setEchoMode(QLineEdit::Password);
    confirmation->setEchoMode(QLineEdit::Password);
}

} // namespace Cpn
