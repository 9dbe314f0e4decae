#ifndef CPN_TESTS_DIALOGLOGIN_H
#define CPN_TESTS_DIALOGLOGIN_H

// Logging in as a user does: the connection dialog, then the topology
// catalog dialog that the main window opens after the login.

#include "ModalAnswer.h"

#include <CpnMainWindow.h>
#include <LoginService.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringList>

namespace CpnTest {

// Loads these topologies from the next topology catalog dialog (a topology
// with unsaved changes, listed as "<name> *", counts as <name>); when none
// of them is listed, cancels it.
inline void chooseInCatalog(const QStringList &names)
{
    answerDialog("Cpn::TopologyDialog", [names](QDialog *dialog) {
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QAbstractItemModel *model = view->model();
        view->selectionModel()->clearSelection();
        bool found = false;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            QString name = index.data().toString();
            if (name.endsWith(QLatin1String(" *")))
                name.chop(2);
            if (names.contains(name)) {
                view->selectionModel()->select(index, QItemSelectionModel::Select);
                found = true;
            }
        }
        if (!found)
            dialog->reject();
        else
            dialog->findChild<QPushButton *>(QStringLiteral("loadButton"))->click();
    });
}

// Fills in and submits the next connection dialog; the catalog dialog that
// follows the login loads `topologies` (none: it is cancelled).
inline void answerLogin(const QString &server, const QString &user, const QString &password,
                        const QStringList &topologies = QStringList())
{
    answerDialog("Cpn::ConnectionDialog", [=](QDialog *dialog) {
        chooseInCatalog(topologies);
        dialog->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(server);
        dialog->findChild<QComboBox *>(QStringLiteral("userNameEdit"))->setEditText(user);
        dialog->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(password);
        dialog->findChild<QPushButton *>(QStringLiteral("connectButton"))->click();
    });
}

// The main window as a user starts it: the client's organisation and
// application names, the real login service, and the connection dialog that
// opens at start cancelled (the test logs in when it chooses).
inline Cpn::CpnMainWindow *startMainWindow()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
    QCoreApplication::setApplicationName(QStringLiteral("caprona"));
    Cpn::CpnMainWindow::setLoginServiceFactory([] { return Cpn::LoginService::create(); });
    answerDialog("Cpn::ConnectionDialog", [](QDialog *dialog) { dialog->reject(); });
    return Cpn::CpnMainWindow::instance(nullptr);
}

} // namespace CpnTest

#endif // CPN_TESTS_DIALOGLOGIN_H
