/*
 * Builds a password one random character at a time, reading the settings afresh on each call so
 * that a change applies to the next password.
 */
#include "PasswordGenerator.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QtDebug>

namespace Cpn {

QString generatePassword()
{
    QSettings settings;
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("password"));
    const QString allowed =
        settings
            .value(QStringLiteral("allowedCharacters"),
                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
            .toString();
    const int length = settings.value(QStringLiteral("length"), 10).toInt();

    QString password;
    // Tested before the character set, so a length of 0 or less gives no warning.
    if (length <= 0)
        return password;
    if (allowed.size() < 2) {
        qWarning("Password generator: the allowed character set needs at least two characters");
        return password;
    }
    // The remainder is an index from 0 to count - 1: with the default 62 characters a draw of 125
    // gives 125 % 62 = 1, the letter B.
    const quint32 count = quint32(allowed.size());
    QRandomGenerator *random = QRandomGenerator::system();
    password.reserve(length);
    for (int i = 0; i < length; ++i)
        password.append(allowed.at(int(random->generate() % count)));
    return password;
}

} // namespace Cpn
