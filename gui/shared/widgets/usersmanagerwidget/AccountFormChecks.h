// What the account dialogs share: marking a checked field's label, the
// shortest password they accept, and the pair of password fields that a
// generated password fills in clear until the next keystroke.
#ifndef CPN_ACCOUNTFORMCHECKS_H
#define CPN_ACCOUNTFORMCHECKS_H

#include "PasswordGenerator.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace Cpn
{

// Red label for a failed check, whose tool tip (and its buddy's) then says
// why; plain again, without tool tip, for a passed one.
void setLabelValid(QLabel* label, bool valid, const QString& reason = QString());
// Trims text in place, marks the label and tells whether text is not empty.
bool checkNotEmpty(QLabel* label, QString& text);
// Marks the label and tells whether text is long enough to be a password.
bool checkPasswordLength(QLabel* label, const QString& text);
// Why an empty field is refused.
QString emptyFieldText();
// Why a password and its confirmation are refused when they differ.
QString passwordsDifferText();
// Fills both fields with one generated password, shown in clear.
void showGeneratedPassword(QLineEdit* password, QLineEdit* confirmation);
// Hides both fields again.
void hidePasswords(QLineEdit* password, QLineEdit* confirmation);

} // namespace Cpn

#endif // CPN_ACCOUNTFORMCHECKS_H
