/*
 * Builds the about dialog and checks its window title, the description text with its links, and
 * the size of the logo.
 */
#include "AboutDialog.h"

#include <QLabel>
#include <QtTest>

using namespace Cpn;

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void content()
    {
        // Set before the dialog is built, because the heading checked below is expected to contain
        // both the name and the version.
        QCoreApplication::setApplicationName(QStringLiteral("caprona"));
        QCoreApplication::setApplicationVersion(QStringLiteral("3.8.1 (rev abc)"));
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
        const QString text = dialog.descriptionLabel()->text();
        QVERIFY(text.startsWith(QStringLiteral("<h2>caprona 3.8.1 (rev abc)</h2><p>caprona is the graphical interface")));
        QVERIFY(text.contains(QStringLiteral(">Third party licenses</a>")));
        QVERIFY(dialog.descriptionLabel()->openExternalLinks());
        QVERIFY(dialog.rightsLabel()->openExternalLinks());
        QVERIFY(dialog.rightsLabel()->text().contains(QStringLiteral("<a href=")));
        // A missing logo would fail here, since a null pixmap has height 0.
        QCOMPARE(dialog.logoLabel()->pixmap(Qt::ReturnByValue).height(), 50);
        QVERIFY(dialog.logoLabel()->pixmap(Qt::ReturnByValue).width() > 50);
    }
};

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
