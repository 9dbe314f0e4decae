// Who reaches a loaded topology and its live entities, end to end through
// the router. Topology, entity and tracer ids are small and sequential: the
// users below build their proxies by hand from a guessed identity, as an
// attacker would, and get only what their rights give them. A topology that
// was never saved belongs to the session that made it (another session of
// the same user is somebody else) and to those it shares it with.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <common/domain.h>
#include <common/entitycatalog.h>
#include <common/exceptions.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <Ice/Ice.h>

#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace
{

const int Wait = 20000;

const QString WebLabUuid = QStringLiteral("7a2b3c40-0000-4000-8000-000000000001");
const QString DebianWebUuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000001");

const QByteArray LayoutOptionsChanged = QByteArrayLiteral("layoutOptionsChanged()");
const QByteArray NewTrace = QByteArrayLiteral("newTrace(Vsr::Trace)");

// A proxy of client to the platform object name, made from nothing but the
// name: the master's endpoints with another identity.
template<class Prx>
Prx guessed(const RoutedClient& client, const std::string& name)
{
    return Prx::uncheckedCast(client.master->ice_identity(Ice::stringToIdentity(name)));
}

std::string topologyName(Ice::Long id)
{
    return "topology." + std::to_string(id);
}

std::string entityName(Ice::Long id)
{
    return "entity." + std::to_string(id);
}

QString display(const Vsr::RemoteDisplayInfo& info)
{
    return QStringLiteral("port %1, password \"%2\"").arg(info.port).arg(info.password);
}

// What a user reads of a topology, one text per operation.
using Reader = std::function<QString(const Vsr::TopologyPrx&)>;

QList<QPair<QString, Reader>> topologyReaders()
{
    return {
        { QStringLiteral("getEntry"),
          [](const Vsr::TopologyPrx& t) { return t->getEntry() ? t->getEntry()->name : QStringLiteral("null"); } },
        { QStringLiteral("getEntities"), [](const Vsr::TopologyPrx& t) { return QString::number(t->getEntities().size()); } },
        { QStringLiteral("getTopologyLinks"),
          [](const Vsr::TopologyPrx& t) { return QString::number(t->getTopologyLinks().size()); } },
        { QStringLiteral("getLayout"),
          [](const Vsr::TopologyPrx& t) {
              const Vsr::TopologyLayout layout = t->getLayout();
              return QStringLiteral("%1 entities, %2 wires").arg(layout.entityLayouts.size()).arg(layout.wireLayouts.size());
          } },
        { QStringLiteral("getId"), [](const Vsr::TopologyPrx& t) { return QString::number(t->getId() != 0); } },
        { QStringLiteral("getTracer"), [](const Vsr::TopologyPrx& t) { return QString::number(bool(t->getTracer())); } },
        { QStringLiteral("getBackgroundImageProxy"),
          [](const Vsr::TopologyPrx& t) { return QString::number(bool(t->getBackgroundImageProxy())); } },
    };
}

} // namespace

class tst_LmTopologyAccess : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    QScopedPointer<RoutedClient> _admin;
    Ice::Long _userSet = 0;

    Ice::Long rightId(const QString& name) const
    {
        for (const Korrin::AccessRightPtr& right : _admin->master->getACLManager()->getRegisteredRights()) {
            if (right->name == name) {
                return right->id;
            }
        }
        return 0;
    }

    // A new session of one of the users below.
    RoutedClient* login(const QString& name)
    {
        RoutedClient* client = new RoutedClient;
        client->login(_framework.routerEndpoint(), name, QStringLiteral("pw-") + name);
        return client;
    }

    // An ordinary user: a set below the administrator's, no right granted.
    void addUser(const QString& name)
    {
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->isEnabled = true;
        user->hSetId = _userSet;
        QVERIFY(_admin->master->getUserManager()->addUser(user, QStringLiteral("pw-") + name) > 0);
    }

    void grant(const Vsr::EntryPtr& entry, const QString& targetType, const QString& subject, const QStringList& rights)
    {
        Korrin::LongList ids;
        for (const QString& right : rights) {
            ids.append(rightId(right));
            QVERIFY2(ids.last() != 0, qPrintable(right));
        }
        QVERIFY(_admin->master->getACLManager()->setACL(QStringLiteral("%1.%2").arg(targetType).arg(entry->id),
                                                         subject, ids, entry->hSetId));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        _userSet = _admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(_userSet > 0);
        for (const QString& name : QStringList{ "alice", "bob", "carol" }) {
            addUser(name);
        }
        // Everybody may read and use the catalog's debian-web: the entity
        // entry's rights alone keep nobody away from its live entities.
        const Vsr::EntryPtr debianWeb = _admin->master->getEntityCatalog()->getEntryByUuid(DebianWebUuid);
        QVERIFY(debianWeb);
        grant(debianWeb, QStringLiteral("entityEntry"), QStringLiteral("o"),
              { QStringLiteral("veslora.entityentry.read"), QStringLiteral("veslora.entityentry.use") });
    }

    void cleanupTestCase()
    {
        _admin.reset();
        _framework.stop();
    }

    // A topology loaded by the administrator, reached by its guessed
    // identity: a user without rights on its entry reads nothing of it and
    // hears none of its events or traces; a reader reads it all but changes
    // nothing.
    void loadedTopologyAnswersOnlyItsReaders()
    {
        const Vsr::EntryPtr entry = _admin->master->getTopologyCatalog()->getEntryByUuid(WebLabUuid);
        QVERIFY(entry);
        const Vsr::TopologyPrx own = _admin->master->getTopologyManager()->loadTopology(entry->id);
        QVERIFY(own);
        const Ice::Long id = own->getId();
        QVERIFY(own->getTracer());
        QScopedPointer<RoutedClient> bob(login(QStringLiteral("bob")));
        QScopedPointer<RoutedClient> carol(login(QStringLiteral("carol")));
        grant(entry, QStringLiteral("topologyEntry"), QStringLiteral("u.%1").arg(carol->userId()),
              { QStringLiteral("veslora.topologyentry.read") });
        const Vsr::TopologyPrx bobs = guessed<Vsr::TopologyPrx>(*bob, topologyName(id));
        const Vsr::TopologyPrx carols = guessed<Vsr::TopologyPrx>(*carol, topologyName(id));

        QStringList wrong;
        for (const auto& reader : topologyReaders()) {
            const QString administrators = reader.second(own);
            const QString bobsAnswer = reader.second(bobs);
            const QString carolsAnswer = reader.second(carols);
            if (carolsAnswer != administrators || bobsAnswer == administrators) {
                wrong << QStringLiteral("%1: %2 for the administrator, %3 for carol, %4 for bob")
                             .arg(reader.first, administrators, carolsAnswer, bobsAnswer);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY(!bob->master->getTopologyManager()->getTopologyById(id));
        QVERIFY(bob->master->getTopologyManager()->getTopologyUsers(id).isEmpty());

        // Reading is not changing.
        const Ice::Long someEntity = own->getEntities().firstKey();
        Vsr::TopologyLayoutOptions options = own->getLayoutOptions();
        options.width += 10;
        carols->setLayoutOptions(options);
        QVERIFY(!carols->removeEntity(someEntity));
        QVERIFY(!carols->updateEntry(own->getEntry()));
        QVERIFY(own->getEntities().contains(someEntity));
        QCOMPARE(own->getLayoutOptions().width, options.width - 10);

        // Subscribed by hand, bob hears nothing of what the others hear.
        const Vsr::TracerPrx tracer = own->getTracer();
        const std::string tracerName = tracer->ice_getIdentity().name;
        QList<SignalRecorder*> heard{ _admin->subscribe(own, { LayoutOptionsChanged }),
                                      _admin->subscribe(tracer, { NewTrace }) };
        QList<SignalRecorder*> unheard{ bob->subscribe(bobs, { LayoutOptionsChanged }),
                                        bob->subscribe(guessed<Vsr::TracerPrx>(*bob, tracerName), { NewTrace }) };
        own->setLayoutOptions(options);
        QVERIFY(own->removeEntity(someEntity));
        for (SignalRecorder* recorder : heard) {
            QTRY_VERIFY_WITH_TIMEOUT(!recorder->emissions().isEmpty(), Wait);
        }
        // Behind the pushes of the same changes to the administrator.
        _admin->master->ice_ping();
        bob->master->ice_ping();
        for (SignalRecorder* recorder : unheard) {
            QCOMPARE(recorder->emissions().size(), 0);
        }
    }

    // Web lab shared for reading with a new user who holds no right on the
    // catalog entries its entities came from: loaded, every entity answers
    // its entry, as the administrator reads it.
    void sharedTopologyShowsItsEntities()
    {
        addUser(QStringLiteral("dave"));
        QScopedPointer<RoutedClient> dave(login(QStringLiteral("dave")));
        const Vsr::EntryPtr entry = _admin->master->getTopologyCatalog()->getEntryByUuid(WebLabUuid);
        QVERIFY(entry);
        grant(entry, QStringLiteral("topologyEntry"), QStringLiteral("u.%1").arg(dave->userId()),
              { QStringLiteral("veslora.topologyentry.read") });
        const Vsr::TopologyPrx theirs = dave->master->getTopologyManager()->loadTopology(entry->id);
        QVERIFY(theirs);
        const Vsr::TopologyPrx own = _admin->master->getTopologyManager()->getTopologyById(theirs->getId());
        QVERIFY(own);
        const Vsr::LongEntityMap entities = theirs->getEntities();
        QCOMPARE(entities.size(), own->getEntities().size());
        QVERIFY(!entities.isEmpty());
        for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
            const Vsr::EntityEntryPtr read = it.value()->getEntry();
            QVERIFY2(read, qPrintable(QStringLiteral("no entry for entity %1").arg(it.key())));
            QCOMPARE(read->name, own->getEntity(it.key())->getEntry()->name);
        }
        // Reading is not using: the entries the user holds no right on stay
        // out of his hands.
        for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
            if (const Vsr::DomainPrx domain = Vsr::DomainPrx::checkedCast(it.value())) {
                bool started = false;
                try {
                    started = domain->start();
                } catch (const Vsr::EntityError&) {
                }
                QVERIFY(!started);
            }
        }
    }

    // A topology never saved, with a running domain and a drawn wire: no
    // other session reaches it, not even one of the same user, until its
    // maker shares it or saves it.
    void unsavedTopologyBelongsToItsSession()
    {
        QScopedPointer<RoutedClient> alice(login(QStringLiteral("alice")));
        QScopedPointer<RoutedClient> aliceAgain(login(QStringLiteral("alice")));
        QScopedPointer<RoutedClient> bob(login(QStringLiteral("bob")));
        const Vsr::TopologyManagerPrx manager = alice->master->getTopologyManager();

        const Vsr::TopologyPrx topology = manager->createTopology(Vsr::TopologyLayoutOptions());
        QVERIFY(topology);
        const Ice::Long id = topology->getId();
        const Ice::Long debianWeb = alice->master->getEntityCatalog()->getEntryByUuid(DebianWebUuid)->id;
        const Vsr::EntityPrx made =
            topology->createEntityFromEntryId(debianWeb, new Vsr::EntityLayout, Vsr::TopologyLinkList()).entity;
        QVERIFY(made);
        const Vsr::DomainPrx domain = Vsr::DomainPrx::checkedCast(made);
        QVERIFY(domain);
        const Ice::Long entityId = domain->getId();
        const Vsr::EntityPrx wire =
            topology->createEntityFromEntry(new Vsr::WireEntry, new Vsr::WireLayout, Vsr::TopologyLinkList()).entity;
        QVERIFY(wire);
        const Ice::Long wireId = wire->getId();
        QVERIFY(domain->define(QStringLiteral("node-alpha")));
        QVERIFY(domain->start());
        QTRY_COMPARE_WITH_TIMEOUT(domain->getStatus(), Vsr::STARTED, Wait);
        if (!QStandardPaths::findExecutable(QStringLiteral("qemu-system-x86_64")).isEmpty()) {
            // The console's password is the secret the others must not read.
            QTRY_VERIFY_WITH_TIMEOUT(!domain->getRemoteDisplayInfo().password.isEmpty(), Wait);
        }
        const QString aliceDisplay = display(domain->getRemoteDisplayInfo());

        // What a session sees of the topology, the domain and the wire.
        const auto seen = [&](const RoutedClient& client) {
            const Vsr::TopologyManagerPrx theirManager = client.master->getTopologyManager();
            const Vsr::TopologyPrx theirs = guessed<Vsr::TopologyPrx>(client, topologyName(id));
            const Vsr::DomainPrx theirDomain = guessed<Vsr::DomainPrx>(client, entityName(entityId));
            const Vsr::EntityPrx theirWire = guessed<Vsr::EntityPrx>(client, entityName(wireId));
            return QStringList{
                QStringLiteral("listed %1").arg(theirManager->getTopologies().contains(id)),
                QStringLiteral("by id %1").arg(bool(theirManager->getTopologyById(id))),
                QStringLiteral("entities %1").arg(theirs->getEntities().size()),
                QStringLiteral("infos %1").arg(theirManager->getListEntityInfo().contains(entityId)),
                QStringLiteral("status %1").arg(int(theirDomain->getStatus())),
                QStringLiteral("display %1").arg(display(theirDomain->getRemoteDisplayInfo())),
                QStringLiteral("wire %1").arg(bool(theirWire->getEntry())),
            };
        };
        const QStringList nothing{
            "listed 0", "by id 0", "entities 0", "infos 0", QStringLiteral("status %1").arg(int(Vsr::UNKNOWN)),
            QStringLiteral("display %1").arg(display(Vsr::RemoteDisplayInfo())), "wire 0",
        };
        const QStringList everything{
            "listed 1", "by id 1", "entities 1", "infos 1", QStringLiteral("status %1").arg(int(Vsr::STARTED)),
            QStringLiteral("display %1").arg(aliceDisplay), "wire 1",
        };
        QCOMPARE(seen(*alice).join(QStringLiteral("; ")), everything.join(QStringLiteral("; ")));
        QCOMPARE(seen(*bob).join(QStringLiteral("; ")), nothing.join(QStringLiteral("; ")));
        QCOMPARE(seen(*aliceAgain).join(QStringLiteral("; ")), nothing.join(QStringLiteral("; ")));

        // Nor does any other session control it, save it or share it.
        for (RoutedClient* other : { bob.data(), aliceAgain.data() }) {
            QVERIFY(!guessed<Vsr::DomainPrx>(*other, entityName(entityId))->stop());
            QVERIFY(!guessed<Vsr::TopologyPrx>(*other, topologyName(id))->removeEntity(wireId));
            Vsr::TopologyEntryPtr entry = new Vsr::TopologyEntry;
            entry->name = QStringLiteral("taken");
            QVERIFY_EXCEPTION_THROWN(other->master->getTopologyManager()->saveNewTopology(id, entry), Vsr::SaveError);
            Korrin::AccessControlList everyone;
            everyone.subject = QStringLiteral("o");
            everyone.rights = { rightId(QStringLiteral("veslora.topologyentry")) };
            QVERIFY_EXCEPTION_THROWN(guessed<Vsr::TopologyPrx>(*other, topologyName(id))->setACLs({ everyone }),
                                     Vsr::RightError);
        }
        QCOMPARE(domain->getStatus(), Vsr::STARTED);
        QCOMPARE(topology->getEntities().size(), 1);

        // Shared for reading with bob: bob sees it but may not use it; the
        // other session of alice still sees nothing.
        Korrin::AccessControlList forBob;
        forBob.subject = QStringLiteral("u.%1").arg(bob->userId());
        forBob.rights = { rightId(QStringLiteral("veslora.topologyentry.read")) };
        QVERIFY(topology->setACLs({ forBob }));
        QStringList bobReads = everything;
        bobReads.replace(5, QStringLiteral("display %1").arg(display(Vsr::RemoteDisplayInfo())));
        QCOMPARE(seen(*bob).join(QStringLiteral("; ")), bobReads.join(QStringLiteral("; ")));
        QVERIFY(!guessed<Vsr::DomainPrx>(*bob, entityName(entityId))->stop());
        QCOMPARE(seen(*aliceAgain).join(QStringLiteral("; ")), nothing.join(QStringLiteral("; ")));

        // Saved, the topology follows its catalog entry, which is alice's.
        Vsr::TopologyEntryPtr entry = new Vsr::TopologyEntry;
        entry->name = QStringLiteral("Alice's lab");
        QVERIFY(manager->saveNewTopology(id, entry));
        QCOMPARE(seen(*aliceAgain).join(QStringLiteral("; ")), everything.join(QStringLiteral("; ")));
        QVERIFY(domain->stop());
    }
};

QTEST_GUILESS_MAIN(tst_LmTopologyAccess)
#include "tst_lmtopologyaccess.moc"
