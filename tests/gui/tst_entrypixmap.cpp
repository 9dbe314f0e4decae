// Icons of catalog items: the type icon of an entry's kind, or its custom
// graphic as the session's resource manager has it, rendered once per
// resource key, with the template overlay on template entries only.
#include "ClientTestSupport.h"
#include "LoggedInClient.h"

#include <ResourceCache.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <common/entries.h>

#include <QPointer>
#include <QtTest>

using namespace VsrClient;

namespace
{

// Milliseconds granted to a single wait, not to the whole test. Waits follow one another, so a
// slow run can take several times this long before it fails.
const int Wait = 20000;

// Sets four fields and leaves the rest at their defaults. The id and name are the same for all
// entries built here, so two of them can differ only in graphic key and template flag.
Vsr::EntityEntryPtr domain(const QString& graphic, bool isTemplate)
{
    Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
    data->id = 1;
    data->name = QStringLiteral("vm");
    data->graphic = graphic;
    data->isTemplate = isTemplate;
    return data;
}

// QImage's comparison treats different formats as unequal, so both sides of a comparison go
// through one fixed format and only the pixels count.
QImage image(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, so withoutCustomGraphic() runs
// before any session exists and customGraphicOfTheSession() creates the session afterwards. The
// two helpers above the slots are not run on their own; they need the live session that the second
// test hands them.
class tst_EntryPixmap : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    // Handed to Session::create() along with the client's helper. Members are destroyed in reverse
    // order, so this object goes before the client and the framework.
    QObject _sessionParent;

    // The live entities of a seeded topology, by name, content loaded.
    void addEntitiesOf(Session *session, const QString &uuid, QHash<QString, GenericEntity *> &byName)
    {
        QPointer<Topology> topology;
        session->topologyManager()->loadTopologyByUUID(uuid, [&topology](Topology *t) { topology = t; });
        // A failing check macro returns from this helper only, and its caller carries on. The
        // caller therefore has to look at currentTestFailed().
        QTRY_VERIFY_WITH_TIMEOUT(topology, Wait);
        if (!topology->isContentLoaded()) {
            QSignalSpy contentLoaded(topology.data(), &Topology::contentLoaded);
            topology->loadContent();
            QVERIFY(contentLoaded.wait(Wait));
        }
        // The hash is keyed by name, so a second entity of the same name would replace the first.
        // The count checked by the caller relies on names being distinct across both topologies.
        for (GenericEntity *entity : topology->entities())
            byName.insert(entity->name(), entity);
    }

    void entityToolTips(Session *session)
    {
        QHash<QString, GenericEntity *> entities;
        addEntitiesOf(session, WebLabUuid, entities);
        addEntitiesOf(session, QStringLiteral("7a2b3c40-0000-4000-8000-000000000002"), entities);
        // A failed load returns early from addEntitiesOf() without stopping this function, so stop
        // here before working with an incomplete hash.
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(entities.size(), 7);
        // The part shared by all entities: name, then free plugs over total plugs. The rows of the
        // entity's kind come after it, which is why the loop compares only the beginning.
        const QString name = QStringLiteral("<b>Name:&nbsp;</b><i>%1</i><br/><b>Available plugs:&nbsp;</b><i>%2/%3</i>");
        for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
            GenericEntity *entity = it.value();
            const QString toolTip = Cpn::entityToolTip(entity);
            QVERIFY2(toolTip.startsWith(name.arg(it.key()).arg(entity->availablePlugs().size()).arg(entity->plugs().size())),
                     qPrintable(toolTip));
            // Undefined entities run on no node.
            QVERIFY2(!toolTip.contains(QStringLiteral("Node:")), qPrintable(toolTip));
        }

        // The rows expected after the shared part. An empty list means that the tool tip ends with
        // the plug counts.
        struct Kind
        {
            const char *entity;
            QStringList rows;
        };
        // The domain type is read from the live entry, while the other rows are literal texts.
        const Kind kinds[] = {
            {"debian-web", {QStringLiteral("<br/><b>Type:&nbsp;</b><i>%1</i>")
                                .arg(qobject_cast<DomainEntry *>(entities.value("debian-web")->entry())->domainType())}},
            {"core-switch", {"<br/><b>Mode:&nbsp;</b><i>Switch</i>", "<br/><b>STP:&nbsp;</b><i>Disabled</i>"}},
            {"office-ap", {"<br/><b>SSID:&nbsp;</b><i>office</i>", "<br/><b>Connected peers:&nbsp;</b><i>0</i>"}},
            {"one-way-diode", {}},
            {"lab-gate", {}},
            {"uplink-bridge", {}},
        };
        for (const Kind &kind : kinds) {
            GenericEntity *entity = entities.value(QString::fromLatin1(kind.entity));
            QVERIFY2(entity, kind.entity);
            const QString toolTip = Cpn::entityToolTip(entity);
            // Finds the first "</i>" after "plugs:", which closes the counts, and steps over its 4
            // characters. For "...plugs:&nbsp;</b><i>1/2</i><br/>..." the remainder starts at
            // "<br/>", so a row too many or in the wrong order fails as well.
            const int nameEnd = toolTip.indexOf(QStringLiteral("</i>"), toolTip.indexOf(QStringLiteral("plugs:")));
            QCOMPARE(toolTip.mid(nameEnd + 4), kind.rows.join(QString()));
        }
        // Two wires on the switch: two of its plugs are taken.
        GenericEntity *coreSwitch = entities.value(QStringLiteral("core-switch"));
        QCOMPARE(coreSwitch->plugs().size() - coreSwitch->availablePlugs().size(), 2);

        // A defined entity names its node by the node's display name.
        GenericEntity *web = entities.value(QStringLiteral("debian-web"));
        web->define(QStringLiteral("node-alpha"));
        // The node name is filled in some time after define() returns, so wait for it before
        // looking up the node by it.
        QTRY_VERIFY_WITH_TIMEOUT(!web->nodeName().isEmpty(), Wait);
        NodeInformation *node = session->platformMonitor()->nodeInformation(web->nodeName());
        QVERIFY(node);
        // The expected text runs on into "Type:", which fixes the place of the node row directly
        // before the type row. The name is escaped because the tool tip is HTML.
        QVERIFY(Cpn::entityToolTip(web).contains(
            QStringLiteral("<br/><b>Node:&nbsp;</b><i>%1</i><br/><b>Type:").arg(node->name().toHtmlEscaped())));
    }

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
        // The entry has a null data handle. The exception Ice throws on using it must reach the
        // caller instead of being turned into a fallback icon.
        QVERIFY_EXCEPTION_THROWN(Cpn::entryPixmap(&empty), IceUtil::NullHandleException);

        // No session yet: the graphic cannot be had, the type icon stands in.
        DomainEntry custom(domain(QStringLiteral("logo.svg"), false), nullptr);
        QCOMPARE(image(Cpn::entryPixmap(&custom)), image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));
    }

    void customGraphicOfTheSession()
    {
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(_client.logIn(_framework), qPrintable(_client.errorString));
        // The guarded pointer becomes null when the session is destroyed, which the end of this
        // test waits for.
        QPointer<Session> session = Session::create(_client.helper, &_sessionParent);
        QVERIFY(session);
        // The graphic arrives after the session is created. Drawn too early, the entry would show
        // the type icon and the comparisons below would fail.
        QTRY_VERIFY_WITH_TIMEOUT(!session->resourceManager()->resourceSvg(QStringLiteral("logo.svg")).isEmpty(), Wait);

        DomainEntry custom(domain(QStringLiteral("logo.svg"), false), nullptr);
        DomainEntry customTemplate(domain(QStringLiteral("logo.svg"), true), nullptr);
        const QImage drawn = image(Cpn::entryPixmap(&custom));
        QCOMPARE(drawn.size(), QSize(64, 64));
        // Proves that the custom graphic was drawn and not the fallback.
        QVERIFY(drawn != image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));
        // The template gets the overlay on its own copy: the cached picture
        // stays as it was.
        const QImage overlaid = image(Cpn::entryPixmap(&customTemplate));
        QVERIFY(overlaid != drawn);
        QCOMPARE(image(Cpn::entryPixmap(&custom)), drawn);

        // A key the platform does not have: the type icon, tried again later.
        DomainEntry unknown(domain(QStringLiteral("nothing-here.svg"), false), nullptr);
        QCOMPARE(image(Cpn::entryPixmap(&unknown)), image(Cpn::typeIconPixmap(QStringLiteral("::Vsr::DomainEntry"), false)));

        // Needs the session still logged in, so it runs before logOut(). A failure inside it only
        // returns from the helper, hence the check that follows.
        entityToolTips(session);
        if (QTest::currentTestFailed())
            return;

        _client.logOut();
        // The session has to be gone before the framework stops, so that it is not torn down
        // against stopped services.
        QTRY_VERIFY_WITH_TIMEOUT(session.isNull(), Wait);
        _framework.stop();
    }
};

// Pixmaps need a GUI application object, which this macro creates before the test object.
QTEST_MAIN(tst_EntryPixmap)
#include "tst_entrypixmap.moc"
