// The main window of the console tests that run against a platform: the
// user logs in through the connection dialog, "Web lab" opens, and its
// domains "debian-web" and "alpine-client" are at hand, to be started as the
// user does.
//
//   WebLabWindow lab;
//   QVERIFY(lab.logIn(server, framework.adminName(), framework.adminPassword()));
//   QVERIFY(lab.startDomain());
//   ...
//   lab.close();                // in cleanupTestCase()
#pragma once

#include <CpnMainWindow.h>
#include <DialogLogin.h>
#include <LoginService.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>

#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

class WebLabWindow
{
public:
    static const int Wait = 30000;

    /// Some pixel of the widget's picture is neither black nor the page's
    /// background: the guest's screen shows.
    static bool showsGuest(QWidget* view)
    {
        const QImage image = view->grab().toImage();
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                if (qGray(image.pixel(x, y)) > 60)
                    return true;
            }
        }
        return false;
    }

    /// Opens the main window and logs in with the connection dialog, the
    /// server typed as given, then loads "Web lab" from the catalog dialog
    /// that follows; true once its content and domain are there.
    bool logIn(const QString& server, const QString& user, const QString& password)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona"));
        Cpn::CpnMainWindow::setLoginServiceFactory([] { return Cpn::LoginService::create(); });
        CpnTest::answerLogin(server, user, password, { QStringLiteral("Web lab") });
        window = Cpn::CpnMainWindow::instance(nullptr);
        if (!window->session()
            || !QTest::qWaitFor([this] { return window->topologyWidget()->currentTopologyArea(); }, Wait))
            return false;
        Cpn::TopologyViewArea* area = window->topologyWidget()->currentTopologyArea();
        if (area->topologyEntry()->name() != QLatin1String("Web lab")
            || !QTest::qWaitFor([area] { return area->topology()->isContentLoaded(); }, Wait))
            return false;
        for (VsrClient::GenericEntity* entity : area->topology()->entities(false)) {
            if (entity->name() == QLatin1String("debian-web"))
                domain = entity;
            if (entity->name() == QLatin1String("alpine-client"))
                client = entity;
        }
        return domain && client;
    }

    /// Defines the domain (debian-web unless another is given) when it is
    /// not, and starts it when it is not; true once started.
    bool startDomain(VsrClient::GenericEntity* entity = nullptr)
    {
        QPointer<VsrClient::GenericEntity> target = entity ? entity : domain.data();
        if (!target)
            return false;
        if (!target->isDefined()) {
            target->define(QStringLiteral("node-alpha"));
            if (!QTest::qWaitFor([target] { return !target || target->isDefined(); }, Wait) || !target)
                return false;
        }
        if (target->isStarted())
            return true;
        if (!QTest::qWaitFor([target] { return !target || target->allowedStatuses().contains(Vsr::STARTED); }, Wait)
            || !target)
            return false;
        target->start();
        return QTest::qWaitFor([target] { return !target || target->status() == int(Vsr::STARTED); }, Wait) && target;
    }

    /// Stops the domains, ends the session and closes the window.
    void close()
    {
        for (VsrClient::GenericEntity* entity : { domain.data(), client.data() }) {
            if (entity && entity->isStarted())
                entity->stop();
        }
        if (window) {
            window->disconnectSession(true);
            delete window;
            window = nullptr;
        }
    }

    Cpn::CpnMainWindow* window = nullptr;
    QPointer<VsrClient::GenericEntity> domain;
    QPointer<VsrClient::GenericEntity> client;
};
