#include "AccountFormChecks.h"

#include <PasswordGenerator.h>

#include <QLabel>
#include <QLineEdit>

namespace Cpn
{

void setLabelValid(QLabel* label, bool valid)
{
    label->setStyleSheet(valid ? QString() : QStringLiteral("QLabel{color:red;}"));
}

bool checkNotEmpty(QLabel* label, QString& text)
{
    text = text.trimmed();
    const bool valid = !text.isEmpty();
    setLabelValid(label, valid);
    return valid;
}

bool checkPasswordLength(QLabel* label, const QString& text)
{
    const bool valid = text.size() >= MinimumPasswordLength;
    setLabelValid(label, valid);
    return valid;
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
