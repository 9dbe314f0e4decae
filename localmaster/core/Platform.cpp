/*
 * Holds what the components of the simulated platform share: the adapter, the data folder, id
 * counters, the call control, the access checks and the registered contracts. add() wraps a
 * servant in a CallInterceptor before it goes on the adapter, and later() carries work to the
 * platform's thread through a queued signal. The access checks let the platform's own calls pass,
 * except listGrants(), and otherwise resolve the caller through Korrin::MasterI before its ACL
 * manager decides.
 */
#include <localmaster/core/Platform.h>

#include <localmaster/core/CallControl.h>
#include <localmaster/core/CallInterceptor.h>
#include <localmaster/core/JsonReader.h>

#include <korrin/AccessRightsHelper.h>
#include <korrin/server/ACLManagerI.h>
#include <korrin/server/MasterI.h>
#include <korrin/server/SessionManagerI.h>

#include <Ice/Communicator.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPlatform, "localmaster.platform")

namespace LocalMaster
{

namespace
{
// A QPointer resets itself when the object is destroyed, so instance() gives null afterwards and
// not a dangling pointer.
QPointer<Platform> gInstance;
}

Platform::Platform(const Ice::ObjectAdapterPtr& adapter, const QString& dataDirectory, const QString& seedDirectory,
                   QObject* parent) :
    QObject(parent),
    _adapter(adapter),
    _dataDirectory(QDir(dataDirectory).absolutePath()),
    _seedDirectory(seedDirectory),
    _nextId(1000),
    _nextSmallId(100),
    _callControl(new CallControl)
{
    // Queued delivery copies the signal's arguments, which Qt can do only for types its meta-type
    // system knows.
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    QDir().mkpath(_dataDirectory);
    // Set at each start, so a folder that already existed with wider permissions is narrowed to
    // its owner too.
    QFile::setPermissions(_dataDirectory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Queued even for an emit from the platform's own thread, so a function given to later() does
    // not run inside that call.
    connect(this, &Platform::_run, this, &Platform::_runSlot, Qt::QueuedConnection);
    gInstance = this;
}

Platform::~Platform()
{
    // The services are children of the platform and lock its mutex as they
    // go: they go here, while the platform's members still exist, not in
    // QObject's destructor after them.
    while (!children().isEmpty())
        delete children().first();
    // Goes after the children, so callControl() stays usable while they are being destroyed.
    delete _callControl;
}

Platform* Platform::instance()
{
    return gInstance.data();
}

Ice::ObjectAdapterPtr Platform::adapter() const
{
    return _adapter;
}

Ice::CommunicatorPtr Platform::communicator() const
{
    return _adapter ? _adapter->getCommunicator() : Ice::CommunicatorPtr();
}

QRecursiveMutex& Platform::mutex()
{
    return _mutex;
}

Ice::Long Platform::nextId()
{
    // The atomic returns the value before the addition: the first id is 1000, the next 1001, and
    // threads calling together get different ids without taking the mutex.
    return static_cast<Ice::Long>(_nextId.fetchAndAddOrdered(1));
}

Ice::Int Platform::nextSmallId()
{
    return _nextSmallId.fetchAndAddOrdered(1);
}

QString Platform::dataDirectory(const QString& sub) const
{
    if (sub.isEmpty()) {
        return _dataDirectory;
    }
    const QString path = QDir(_dataDirectory).filePath(sub);
    // The folder is created on request, so the caller can open a file in it at once.
    QDir().mkpath(path);
    return path;
}

QJsonObject Platform::seed(const QString& name) const
{
    if (_seedDirectory.isEmpty()) {
        return QJsonObject();
    }
    QFile file(QDir(_seedDirectory).filePath(name + QStringLiteral(".json")));
    // A seed file that cannot be opened gives an empty object silently, while one that cannot be
    // read as a JSON object gives an empty object and a warning.
    if (!file.open(QIODevice::ReadOnly)) {
        return QJsonObject();
    }
    QString error;
    const QJsonObject object = JsonReader::object(file.readAll(), &error);
    if (!error.isEmpty()) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Seed file %1 is not a JSON object: %2")
                                               .arg(file.fileName(), error);
    }
    return object;
}

Ice::ObjectPrx Platform::add(const Ice::ObjectPtr& servant, const std::string& name)
{
    if (QObject* object = dynamic_cast<QObject*>(servant.get())) {
        // Qt lets an object be moved only from the thread it lives in, so the move is made just
        // when that is the current thread. Queued slots of the servant then run in the platform's
        // thread.
        if (object->thread() != thread() && object->thread() == QThread::currentThread()) {
            object->moveToThread(thread());
        }
    }
    Ice::Identity identity;
    identity.name = name;
    // The identity has a name and no category, which is why remove() can find the object by name
    // alone. The interceptor's handle keeps the servant alive while it is registered.
    return _adapter->add(new CallInterceptor(this, servant), identity);
}

void Platform::remove(const std::string& name)
{
    Ice::Identity identity;
    identity.name = name;
    try {
        // Ice throws when asked to remove an unknown identity, so it is looked up first and an
        // unknown name does nothing. The catch covers a removal by another thread in between and
        // an adapter already shut down.
        if (_adapter->find(identity)) {
            _adapter->remove(identity);
        }
    } catch (const Ice::Exception& e) {
        qCDebug(lcPlatform) << "remove" << name.c_str() << e.what();
    }
}

void Platform::later(int ms, std::function<void()> function)
{
    // May be called from other threads: only the signal is emitted here, and the timer is started
    // in _runSlot(), in the platform's thread, whose event loop fires it.
    emit _run(std::move(function), ms);
}

void Platform::_runSlot(std::function<void()> function, int ms)
{
    if (ms <= 0) {
        function();
        return;
    }
    // Passing this as the context drops the pending function when the platform is destroyed before
    // the time is up.
    QTimer::singleShot(ms, this, std::move(function));
}

Korrin::UserPtr Platform::caller(const Ice::Current& current) const
{
    // A null user can mean the platform's own call as well as a client that cannot be resolved,
    // for instance while there is no master. Code that decides on rights must therefore ask
    // isClientRequest() first, as hasRight() does.
    if (!isClientRequest(current)) {
        return Korrin::UserPtr();
    }
    Korrin::MasterI* master = Korrin::MasterI::instance();
    return master && master->sessionManager() ? master->sessionManager()->userFromCurrent(current)
                                              : Korrin::UserPtr();
}

QString Platform::callerSession(const Ice::Current& current) const
{
    if (!isClientRequest(current)) {
        return QString();
    }
    Korrin::MasterI* master = Korrin::MasterI::instance();
    return master && master->sessionManager() ? master->sessionManager()->sessionIdFromCurrent(current) : QString();
}

bool Platform::isClientRequest(const Ice::Current& current)
{
    return Korrin::SessionManagerI::isClientRequest(current);
}

bool Platform::hasRight(const Ice::Current& current, const Korrin::ACLTargetPtr& object,
                        const QString& rightName) const
{
    if (!isClientRequest(current)) {
        return true;
    }
    const Korrin::UserPtr user = caller(current);
    Korrin::MasterI* master = Korrin::MasterI::instance();
    // For a client, a missing user, object or master means refusal.
    if (!user || !object || !master) {
        return false;
    }
    return master->aclManager()->testRightForObject(object, user, rightName);
}

bool Platform::hasUserRight(const Ice::Current& current, const QString& rightName) const
{
    if (!isClientRequest(current)) {
        return true;
    }
    const Korrin::UserPtr user = caller(current);
    // The user's own record is the object checked, so the right is one held on that user and not
    // on some other entry.
    return user && hasRight(current, user, rightName);
}

bool Platform::listGrants(const Korrin::ACLList& lists, const Ice::Current& current, const QString& rightName) const
{
    Korrin::MasterI* master = Korrin::MasterI::instance();
    // Empty lists spare the lookup of the caller. As a null user is refused below, the platform's
    // own calls get false here, unlike in hasRight().
    const Korrin::UserPtr user = lists.isEmpty() ? Korrin::UserPtr() : caller(current);
    if (!user || !master) {
        return false;
    }
    const Korrin::AccessRightsHelper* rights = master->aclManager()->accessRightsHelper();
    const Ice::Long rightId = rights->rightId(rightName);
    // The one right is widened to a list of ids, and holding one of them is enough below. An
    // unknown name has id 0 and leaves the list empty, so nothing is granted.
    const Korrin::LongList granting = rightId != 0 ? rights->rightWithAncestors(rightId) : Korrin::LongList();
    for (const Korrin::AccessControlList& list : lists) {
        const QPair<Korrin::AccessRightsHelper::SubjectType, Ice::Long> subject = rights->subjectFromString(list.subject);
        // A list applies to the user directly, through one of the user's groups, or as the entry
        // for others, which fits each resolved user.
        const bool names = (subject.first == Korrin::AccessRightsHelper::SubjectUser && subject.second == user->id)
                           || (subject.first == Korrin::AccessRightsHelper::SubjectGroup
                               && user->groups.contains(subject.second))
                           || subject.first == Korrin::AccessRightsHelper::SubjectOthers;
        for (Ice::Long right : granting) {
            if (names && list.rights.contains(right)) {
                return true;
            }
        }
    }
    return false;
}

bool Platform::entityAllows(const Ice::Current& current, Ice::Long entityId, const QString& rightName) const
{
    if (!isClientRequest(current)) {
        return true;
    }
    if (!_entities) {
        return false;
    }
    const Ice::Long topologyId = _entities->topologyOf(entityId);
    if (topologyId != 0) {
        QString topologyRight = rightName;
        // Turns "veslora.entityentry.use" into "veslora.topologyentry.use", for example. The
        // topology is asked first, and its refusal is final whatever the catalog entry would
        // allow.
        topologyRight.replace(QLatin1String("veslora.entityentry"), QLatin1String("veslora.topologyentry"));
        if (!_topologies || !_topologies->allows(topologyId, current, topologyRight)) {
            return false;
        }
        // The entity is part of the topology's content: a reader it was
        // shared with reads it whatever the catalog entry it came from.
        if (rightName == QLatin1String("veslora.entityentry.read")) {
            return true;
        }
    }
    // For a right other than read, an entity in a loaded topology needs the consent of both its
    // topology and its catalog entry. One outside a loaded topology is judged by its entry alone,
    // and refused when it has none.
    const Vsr::EntityEntryPtr entry = _entries ? _entries->entityEntry(_entities->entryOfEntity(entityId)) : nullptr;
    if (entry) {
        return hasRight(current, entry, rightName);
    }
    // An entity drawn in a topology (a new wire) has no entry of its own:
    // its topology's rule alone stands for it.
    return topologyId != 0;
}

bool Platform::grant(const Korrin::ACLTargetPtr& object, const QString& subject, const QStringList& rightNames)
{
    Korrin::MasterI* master = Korrin::MasterI::instance();
    if (!master || !object) {
        return false;
    }
    Korrin::ACLManagerI* acl = master->aclManager();
    Korrin::LongList rights;
    for (const QString& name : rightNames) {
        const Ice::Long id = acl->accessRightsHelper()->rightId(name);
        // Unknown right names are skipped, so a true result does not show that each name was
        // known.
        if (id != 0) {
            rights.append(id);
        }
    }
    const QString target = acl->targetKeyFromObject(object);
    // An object without a target key is refused before setACL() is called.
    return !target.isEmpty() && acl->setACL(target, subject, rights, object->hSetId, Korrin::UserPtr());
}

QString Platform::targetKey(const Korrin::ACLTargetPtr& object) const
{
    Korrin::MasterI* master = Korrin::MasterI::instance();
    return master && object ? master->aclManager()->targetKeyFromObject(object) : QString();
}

CallControl* Platform::callControl() const
{
    return _callControl;
}

ServiceProxies& Platform::services()
{
    // Handed out by reference, so what one component writes there is seen by the others.
    return _services;
}

JobRunner* Platform::jobs() const { return _jobs; }
TraceSink* Platform::traces() const { return _traces; }
NodeDirectory* Platform::nodes() const { return _nodes; }
MacAllocator* Platform::macs() const { return _macs; }
IsoStore* Platform::isos() const { return _isos; }
EntryStore* Platform::entries() const { return _entries; }
EntityHost* Platform::entities() const { return _entities; }
TopologyDirectory* Platform::topologies() const { return _topologies; }

// The setters store the pointer as given, without taking the mutex or ownership. Registration
// therefore belongs before other threads use the getters, and a component must stay alive while it
// can still be reached through them.
void Platform::setJobs(JobRunner* jobs) { _jobs = jobs; }
void Platform::setTraces(TraceSink* traces) { _traces = traces; }
void Platform::setNodes(NodeDirectory* nodes) { _nodes = nodes; }
void Platform::setMacs(MacAllocator* macs) { _macs = macs; }
void Platform::setIsos(IsoStore* isos) { _isos = isos; }
void Platform::setEntries(EntryStore* entries) { _entries = entries; }
void Platform::setEntities(EntityHost* entities) { _entities = entities; }
void Platform::setTopologies(TopologyDirectory* topologies) { _topologies = topologies; }

} // namespace LocalMaster
