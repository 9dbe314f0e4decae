#ifndef CPN_TESTS_TESTSTYLE_H
#define CPN_TESTS_TESTSTYLE_H

// Puts the application in the client's look: "fusion" style and the style
// sheet of the resource bundle.

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace CpnTest {

inline bool applyClientStyle()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    QFile css(QStringLiteral(":/styles/style.css"));
    if (!css.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    return true;
}

} // namespace CpnTest

#endif // CPN_TESTS_TESTSTYLE_H
