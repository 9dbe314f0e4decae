// The GUI in French: French is chosen on the settings dialog's Main page,
// then the application installs its translators as it does at start-up; the
// main window, the login dialog and the forms built through local helpers
// come up in French. In the client's look, the main window's top tool bars
// show whole texts, in English and in French, at any width from 800 pixels.
#include "ApplicationBody.h"
#include "ApplicationSettingsDialog.h"
#include "ApplicationSettingsInterfacePage.h"
#include "ConnectionDialog.h"
#include "CpnMainWindow.h"
#include "ModalAnswer.h"

#include <korrin/Application.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

namespace {

QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QString childText(QWidget *parent, const QString &name)
{
    QObject *child = parent->objectName() == name ? parent : parent->findChild<QObject *>(name);
    if (auto *label = qobject_cast<QLabel *>(child))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(child))
        return button->text();
    if (auto *action = qobject_cast<QAction *>(child))
        return action->text();
    if (auto *widget = qobject_cast<QWidget *>(child))
        return widget->windowTitle();
    return QStringLiteral("<no child %1>").arg(name);
}

// Where a widget lies in the bar's coordinates.
QRect rectIn(QWidget *bar, QWidget *widget)
{
    return QRect(widget->mapTo(bar, QPoint(0, 0)), widget->size());
}

// What is wrong with the main window's top tool bars as they are laid out
// now: items drawn over each other or cut by the bar's edge, texts wider
// than their widget, items left out with no extension button to show them.
QStringList toolBarFaults(CpnMainWindow *window)
{
    QStringList faults;
    for (const char *name : {"topologyToolBar", "entityToolBar"}) {
        auto *bar = window->findChild<QToolBar *>(QLatin1String(name));
        if (!bar) {
            faults << QStringLiteral("no %1").arg(QLatin1String(name));
            continue;
        }
        const QString barName = QLatin1String(name);
        QList<QWidget *> shown;
        bool leftOut = false;
        for (QAction *action : bar->actions()) {
            QWidget *item = bar->widgetForAction(action);
            if (!item)
                continue;
            if (item->isVisible())
                shown << item;
            else
                leftOut = true;
        }
        QWidget *extension = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
        if (extension && extension->isVisible())
            shown << extension;
        else if (leftOut)
            faults << barName + QStringLiteral(": items left out, no extension button");
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                if (rectIn(bar, shown.at(i)).intersects(rectIn(bar, shown.at(j))))
                    faults << QStringLiteral("%1: %2 over %3")
                                  .arg(barName, shown.at(i)->objectName(), shown.at(j)->objectName());
            }
        }
        QList<QWidget *> texts;
        for (QLabel *label : bar->findChildren<QLabel *>())
            texts << label;
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            if (button->toolButtonStyle() != Qt::ToolButtonIconOnly)
                texts << button;
        }
        for (QWidget *widget : qAsConst(texts)) {
            auto *label = qobject_cast<QLabel *>(widget);
            auto *button = qobject_cast<QToolButton *>(widget);
            QString text = label ? label->text() : button->text();
            text.remove(QLatin1Char('&'));
            if (!widget->isVisible() || text.isEmpty())
                continue;
            const int room = label ? label->contentsRect().width() : button->width();
            if (widget->fontMetrics().horizontalAdvance(text) > room)
                faults << QStringLiteral("%1: \"%2\" in %3 pixels").arg(barName, text).arg(room);
            if (!bar->rect().contains(rectIn(bar, widget)))
                faults << QStringLiteral("%1: \"%2\" cut by the bar's edge").arg(barName, text);
        }
    }
    return faults;
}

// Lays the window out at that width and reports the tool bars' faults, then
// those of each bar whose extension shows what was left out.
QStringList toolBarFaultsAt(CpnMainWindow *window, int width)
{
    window->resize(width, 620);
    QTest::qWait(50);
    QStringList faults;
    if (window->width() != width)
        faults << QStringLiteral("the window is %1 pixels wide").arg(window->width());
    faults << toolBarFaults(window);
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        if (!extension || !extension->isVisible())
            continue;
        const auto leftOut = [bar] {
            QStringList names;
            for (QAction *action : bar->actions()) {
                QWidget *item = bar->widgetForAction(action);
                if (item && !item->isVisible())
                    names << item->objectName();
            }
            return names;
        };
        // The main window moves the bar to its extended size with an
        // animation.
        extension->click();
        QDeadlineTimer deadline(3000);
        while (!leftOut().isEmpty() && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(300);
        for (const QString &fault : toolBarFaults(window))
            faults << QStringLiteral("extended: ") + fault;
        for (const QString &item : leftOut())
            faults << QStringLiteral("extended: %1 still left out").arg(item);
        extension->click();
        deadline.setRemainingTime(3000);
        while (leftOut().isEmpty() && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(300);
    }
    return faults;
}

// Creates the main window, the login dialog it offers cancelled.
CpnMainWindow *mainWindowWithoutLogin()
{
    CpnTest::answerModal([](QWidget *modal) {
        auto *dialog = qobject_cast<ConnectionDialog *>(modal);
        if (!dialog)
            return false;
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return true;
    });
    return CpnMainWindow::instance(nullptr);
}

} // namespace

class TestFrenchGui : public QObject
{
    Q_OBJECT

private:
    QStringList m_loginTexts;

private slots:
    void toolBarsAtAnyWidthInEnglish_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {800, 1140, 1600})
            QTest::addRow("%d pixels", width) << width;
    }

    // Before French is chosen: the texts are English.
    void toolBarsAtAnyWidthInEnglish()
    {
        QFETCH(int, width);
        CpnMainWindow *window = CpnMainWindow::mainWindow() ? CpnMainWindow::mainWindow() : mainWindowWithoutLogin();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("toolLabel"))->text(), QStringLiteral("Tools"));
        const QStringList faults = toolBarFaultsAt(window, width);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    void frenchIsChosenOnTheMainPage()
    {
        ApplicationSettingsDialog dialog;
        auto *combo = dialog.pages().at(0)->findChild<QComboBox *>(QStringLiteral("languageComboBox"));
        QVERIFY(combo);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{"default", "English", QStringLiteral("Français")}));

        combo->setCurrentText(QStringLiteral("Français"));
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QSettings().value(QStringLiteral("Korrin/Lang")).toString(), QStringLiteral("fr"));
    }

    void mainWindowAndLoginInFrench()
    {
        // The English window goes; the French one is made below.
        delete CpnMainWindow::mainWindow();
        installApplicationTranslators();

        // The window offers the login as soon as it is shown: read its dialog,
        // then cancel it.
        CpnTest::answerModal([this](QWidget *modal) {
            auto *dialog = qobject_cast<ConnectionDialog *>(modal);
            if (!dialog)
                return false;
            m_loginTexts << dialog->windowTitle();
            for (const char *name : {"platformLabel", "serverLabel", "saveSettingsCheckBox", "usernameLabel",
                                     "passwordLabel", "rememberMeCheckbox", "deleteButton", "connectButton"})
                m_loginTexts << childText(dialog, QString::fromLatin1(name));
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            return true;
        });
        CpnMainWindow *window = CpnMainWindow::instance(nullptr);
        QCOMPARE(m_loginTexts, (QStringList{QStringLiteral("caprona - Fenêtre de connexion"), "plateformes", "Serveur",
                                            "Enregistrer", "Nom d'utilisateur", "Mot de passe", "Se souvenir de moi",
                                            "Supprimer le serveur", "Se connecter"}));

        const QList<QAction *> menus = window->menuBar()->actions();
        QCOMPARE(actionTexts(menus), (QStringList{"&Fichier", QStringLiteral("É&dition"), "&Outils", "&Affichage",
                                                  "&Compte", QStringLiteral("Fe&nêtre"), "Aid&e"}));
        QCOMPARE(actionTexts(menus.at(0)->menu()->actions()),
                 (QStringList{"-", "Nouvelle topologie", "Ouvrir une topologie", "Sauvegarder la topologie",
                              "Sauvegarder la topologie sous...", "-", "Fermer", "Tout fermer", "-", "Imprimer",
                              QStringLiteral("Capture d'écran"), "-", "&Options", "-", "&Quitter"}));
        QCOMPARE(actionTexts(menus.at(1)->menu()->actions()), (QStringList{"-", QStringLiteral("Propriétés de la topologie")}));
        QCOMPARE(actionTexts(menus.at(4)->menu()->actions()),
                 (QStringList{QStringLiteral("Déconnecté"), "-", "Se connecter", "-", QStringLiteral("Se &déconnecter"),
                              "-", QStringLiteral("&Paramètres")}));
        QCOMPARE(actionTexts(menus.at(6)->menu()->actions()), (QStringList{"-", QStringLiteral("À &propos")}));
    }

    // One text of each form whose texts go through a helper of its own, and
    // the docks, whose titles belong to the widgets that fill them.
    void formsInFrench_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("french");
        QTest::newRow("settings dialog") << "ApplicationSettingsDialog" << QStringLiteral("Paramètres de l'application");
        QTest::newRow("main page") << "languageLabel" << "Langue :";
        QTest::newRow("topology page") << "backgroundColorTitle" << QStringLiteral("Couleur de fond par défaut :");
        QTest::newRow("entities page") << "cbDetachedTab" << QStringLiteral("Onglet détaché");
        QTest::newRow("log pane action") << "action_Debug" << QStringLiteral("Débogage");
        QTest::newRow("log dock") << "logMessageDockWidget" << "Journaux";
        QTest::newRow("catalog dock") << "entityCatalogDockWidget" << QStringLiteral("Catalogue d'entités");
        QTest::newRow("monitoring dock") << "entityMonitorDockWidget" << "Surveillance";
    }

    void formsInFrench()
    {
        QFETCH(QString, name);
        QFETCH(QString, french);
        ApplicationSettingsDialog dialog;
        QWidget *owner = dialog.objectName() == name || dialog.findChild<QObject *>(name)
                             ? static_cast<QWidget *>(&dialog)
                             : CpnMainWindow::mainWindow();
        QCOMPARE(childText(owner, name), french);
    }

    void toolBarsAtAnyWidthInFrench_data() { toolBarsAtAnyWidthInEnglish_data(); }

    void toolBarsAtAnyWidthInFrench()
    {
        QFETCH(int, width);
        CpnMainWindow *window = CpnMainWindow::mainWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("toolLabel"))->text(), QStringLiteral("Outils"));
        const QStringList faults = toolBarFaultsAt(window, width);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    void cleanupTestCase() { delete CpnMainWindow::mainWindow(); }
};

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    CpnTest::useTemporarySettings(dir);
    // As in the program: Qt keeps off the GLib default context, and the
    // framework's application object carries the translators.
    qputenv("QT_NO_GLIB", "1");
    QHash<QString, QString> config;
    config.insert(QStringLiteral("appConfigName"), QStringLiteral("caprona"));
    config.insert(QStringLiteral("appConfigOrganization"), QStringLiteral("ostrelle"));
    QScopedPointer<Korrin::Application> app(createApplication(argc, argv, config));
    installApplicationLook(app.data());
    TestFrenchGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frenchgui.moc"
