// Shared by the administration's tests: the administrator's GUI session on
// a fresh local platform, a stand-in for the application's main window, and
// reading a table model's columns.
#pragma once

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>

#include <CapronaSession.h>

#include <korrin/master.h>
#include <korrin/usermanager.h>

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace Cpn
{

class CapronaSession;

// Stands in for the application's main window, which the administration's
// models and pages find by its class name and follow by its two session
// signals.
class CpnMainWindow : public QWidget
{
    Q_OBJECT

Q_SIGNALS:
    void sessionConnected(Cpn::CapronaSession* session);
    void sessionDisconnected();
};

} // namespace Cpn

// The texts of one column, top to bottom.
inline QStringList columnTexts(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.append(model.index(row, column).data(role).toString());
    }
    return texts;
}

// The first row whose column shows that text; -1 when there is none.
inline int rowOf(const QAbstractItemModel& model, int column, const QString& text)
{
    return columnTexts(model, column).indexOf(text);
}

// The framework's administrator logged in to a fresh local platform, with a
// GUI session; `users` is the administrator's plain proxy, for changes made
// by another client.
struct AdminSession
{
    LoopbackFramework framework;
    LoggedInClient client;
    MasterControl control;
    QPointer<Cpn::CapronaSession> session;
    VsrClient::UserManager* manager = nullptr;
    Korrin::UserManagerPrx users;
    qlonglong adminId = 0;

    // Why it could not start; empty once started.
    QString start()
    {
        const QString failure = startWithControl(framework, client, control);
        if (!failure.isEmpty())
            return failure;
        session = Cpn::CapronaSession::create(client.helper, nullptr);
        manager = session ? session->userManager() : nullptr;
        if (!manager)
            return QStringLiteral("No GUI session");
        users = client.helper->master()->getUserManager();
        adminId = client.helper->currentUser()->id;
        return QString();
    }

    // False when the session did not end in time.
    bool stop()
    {
        client.logOut();
        const bool ended = QTest::qWaitFor([this] { return session.isNull(); }, 20000);
        control.close();
        framework.stop();
        return ended;
    }
};
