// Icons of catalog items: the type icon of an entry's kind, or its custom
// graphic as the session's resource manager has it, rendered once per
// resource key, with the template overlay on template entries only.
#include "LoggedInClient.h"

#include <ResourceCache.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>

#include <common/entries.h>

#include <QPointer>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 20000;

Vsr::EntityEntryPtr domain(const QString& graphic, bool isTemplate)
{
    Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
    data->id = 1;
    data->name = QStringLiteral("vm");
    data->graphic = graphic;
    data->isTemplate = isTemplate;
    return data;
}

QImage image(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_EntryPixmap : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    QObject _sessionParent;

private slots:
    void withoutCustomGraphic()
    {
        DomainEntry plain(domain(QString(), false), nullptr);
        DomainEntry templ(domain(QString(), true), nullptr);
        QCOMPARE(image(Cpn::entryPixmap(&plain)), image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));
        QCOMPARE(image(Cpn::entryPixmap(&templ)), image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), true)));

        Vsr::FolderPtr folderData = new Vsr::Folder;
        folderData->name = QStringLiteral("Servers");
        FolderEntry folder(folderData, nullptr);
        QCOMPARE(image(Cpn::entryPixmap(&folder)), image(Cpn::typeIconPixmap(QString(), false)));

        DomainEntry empty(Vsr::EntityEntryPtr(), nullptr);
        QVERIFY_EXCEPTION_THROWN(Cpn::entryPixmap(&empty), IceUtil::NullHandleException);

        // No session yet: the graphic cannot be had, the type icon stands in.
        DomainEntry custom(domain(QStringLiteral("logo.svg"), false), nullptr);
        QCOMPARE(image(Cpn::entryPixmap(&custom)), image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));
    }

    void customGraphicOfTheSession()
    {
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(_client.logIn(_framework), qPrintable(_client.errorString));
        QPointer<Session> session = Session::create(_client.helper, &_sessionParent);
        QVERIFY(session);
        QTRY_VERIFY_WITH_TIMEOUT(!session->resourceManager()->resourceSvg(QStringLiteral("logo.svg")).isEmpty(), Wait);

        DomainEntry custom(domain(QStringLiteral("logo.svg"), false), nullptr);
        DomainEntry customTemplate(domain(QStringLiteral("logo.svg"), true), nullptr);
        const QImage drawn = image(Cpn::entryPixmap(&custom));
        QCOMPARE(drawn.size(), QSize(64, 64));
        QVERIFY(drawn != image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));
        // The template gets the overlay on its own copy: the cached picture
        // stays as it was.
        const QImage overlaid = image(Cpn::entryPixmap(&customTemplate));
        QVERIFY(overlaid != drawn);
        QCOMPARE(image(Cpn::entryPixmap(&custom)), drawn);

        // A key the platform does not have: the type icon, tried again later.
        DomainEntry unknown(domain(QStringLiteral("nothing-here.svg"), false), nullptr);
        QCOMPARE(image(Cpn::entryPixmap(&unknown)), image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));

        _client.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(session.isNull(), Wait);
        _framework.stop();
    }
};

QTEST_MAIN(tst_EntryPixmap)
#include "tst_entrypixmap.moc"
