// The GUI in French: French is chosen on the settings dialog's Main page,
// then the application installs its translators as it does at start-up; the
// main window, the login dialog and the forms built through local helpers
// come up in French.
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
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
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

} // namespace

class TestFrenchGui : public QObject
{
    Q_OBJECT

private:
    QStringList m_loginTexts;

private slots:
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
    TestFrenchGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frenchgui.moc"
