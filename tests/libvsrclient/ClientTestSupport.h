// Small helpers the client library's tests share: Qt proxies, what was
// logged, pushes fired until heard, and the local master's seed.
#pragma once

#include <MessageRecorder.h>

#include <libvsrclient/ResourceManager.h>

#include <common/entitycatalog.h>
#include <common/master.h>
#include <common/topologycatalog.h>

#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>
#include <IceUtil/Exception.h>

#include <QSharedPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

// UUIDs of the local master's seed: the entity entry "debian-web" and the
// topology "Web lab".
inline const QString DebianWebUuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000001");
inline const QString WebLabUuid = QStringLiteral("7a2b3c40-0000-4000-8000-000000000001");

// Where the resource manager keeps the graphics resource of that name.
inline QString graphicsPath(const QString& name)
{
    return VsrClient::ResourceManager::resourcesDirectory() + QStringLiteral("/graphics/") + name;
}

// The first argument of each emission a spy recorded, as strings.
inline QStringList strings(const QSignalSpy& spy)
{
    QStringList values;
    for (const QList<QVariant>& arguments : spy)
        values.append(arguments.at(0).toString());
    return values;
}

// A Qt proxy of an Ice proxy, deleted the only way a Qt proxy may be.
template <class Proxy, class Prx>
inline QSharedPointer<Proxy> qtProxy(const Prx& prx, const Ice::ObjectAdapterPtr& adapter)
{
    return QSharedPointer<Proxy>(new Proxy(prx, adapter), deleteQIceObjectProxy);
}

// True when a message of that type holding text (or, with
// Qt::MatchStartsWith, starting with it) was recorded since the last
// MessageRecorder::clear().
inline bool logged(QtMsgType type, const QString& text, Qt::MatchFlag match = Qt::MatchContains)
{
    for (const RecordedMessage& message : MessageRecorder::messages()) {
        if (message.type != type)
            continue;
        if (match == Qt::MatchStartsWith ? message.text.startsWith(text) : message.text.contains(text))
            return true;
    }
    return false;
}

// True when a message of any type holding text was recorded since the last
// MessageRecorder::clear().
inline bool logged(const QString& text)
{
    for (const RecordedMessage& message : MessageRecorder::messages()) {
        if (message.text.contains(text))
            return true;
    }
    return false;
}

// Fires a push until spy hears a new emission. A Qt proxy subscribes by a
// oneway request through the router while the test control fires over a
// connection of its own: a push fired before the subscription has reached
// the server is lost. Gives up after rounds rounds of roundWait ms each.
template <typename Fire>
inline bool fireUntilHeard(Fire fire, QSignalSpy& spy, int rounds = 40, int roundWait = 500)
{
    const int before = spy.count();
    for (int round = 0; round < rounds; ++round) {
        fire();
        if (spy.count() > before || spy.wait(roundWait))
            return true;
    }
    return spy.count() > before;
}

// Starts framework with its test control, logs client in to it and opens
// control (a LoopbackFramework, a LoggedInClient, a MasterControl). Answers
// why it failed, or an empty string.
template <class Framework, class Client, class Control>
inline QString startWithControl(Framework& framework, Client& client, Control& control)
{
    framework.setControlEnabled(true);
    if (!framework.start())
        return framework.errorString();
    if (!client.logIn(framework))
        return client.errorString;
    if (!control.open(framework))
        return QStringLiteral("The test control of %1 could not be opened").arg(framework.controlProxy());
    return QString();
}

// The seeded entity entry of that UUID, read from the master's entity
// catalog; null when there is none.
inline Vsr::EntityEntryPtr seededEntry(const Vsr::MasterPrx& master, const QString& uuid)
{
    const Vsr::EntityCatalogPrx catalog = master->getEntityCatalog();
    for (const qint64 id : catalog->getEntries()) {
        const Vsr::EntityEntryPtr entry = catalog->getEntityEntry(id);
        if (entry && entry->uuid == uuid)
            return entry;
    }
    return nullptr;
}

// The id of the seeded topology of that name in the master's topology
// catalog; 0 when there is none.
inline qint64 topologyEntryId(const Vsr::MasterPrx& master, const QString& name)
{
    const Vsr::TopologyCatalogPrx catalog = master->getTopologyCatalog();
    for (const qint64 id : catalog->getEntries()) {
        const Vsr::TopologyEntryPtr entry = catalog->getTopologyEntry(id);
        if (entry && entry->name == name)
            return id;
    }
    return 0;
}

// True when f throws the null handle exception of an entry without data.
template <typename F>
inline bool throwsNullHandle(F f)
{
    try {
        f();
    } catch (const IceUtil::NullHandleException&) {
        return true;
    }
    return false;
}
