#ifndef CPN_PASSWORDGENERATOR_H
#define CPN_PASSWORDGENERATOR_H

#include <QString>

namespace Cpn {

// The shortest password that the account dialogs send, and so the shortest
// length the generator's settings offer.
constexpr int MinimumPasswordLength = 8;

// A random password drawn from the system's secure random source, with the
// character set and the length of the settings group "password"
// ("allowedCharacters", "length"). Returns an empty string for a length of 0
// or less, and refuses (empty string, warning) a set of fewer than two
// characters, which could only give an empty or a constant password.
QString generatePassword();

} // namespace Cpn

#endif // CPN_PASSWORDGENERATOR_H
