/*
 * Keeps the live state of one entity: its entry, status, plugs, console and display holder,
 * guarded by the platform's mutex. Remote calls check a right first, then read a copy of that
 * state or change it. Status changes all go through _transition(), which shows BUSY, waits,
 * adjusts console and captures and then enters the final status. Entry changes end in
 * _entryUpdated(), which stores and announces them. The mutex must be recursive, because methods
 * that hold it call others that lock it again.
 */
#include <localmaster/entity/EntityI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/EntityInfoI.h>
#include <localmaster/entity/MediaStore.h>
#include <localmaster/entity/QemuConsole.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QMutexLocker>

namespace LocalMaster
{

// EntityComponent.cpp uses the same category name, so one logging rule governs both.
Q_LOGGING_CATEGORY(lcEntity, "localmaster.entity")

namespace
{

// A paused or PM-suspended machine counts as running: _transition() keeps its console and captures
// for these statuses and ends them for the others.
bool isRunning(Vsr::Status status)
{
    return status == Vsr::STARTED || status == Vsr::PAUSED || status == Vsr::PMSUSPENDED;
}

Vsr::Plug makePlug(Ice::Long number, const QString& name)
{
    Vsr::Plug plug;
    plug.number = number;
    plug.name = name;
    plug.used = false;
    return plug;
}

// Answers the index of the snapshot or -1. Names are compared exactly, so "Base" and "base" are
// two snapshots.
int findSnapshot(const Vsr::SnapshotList& snapshots, const QString& name)
{
    for (int i = 0; i < snapshots.size(); ++i) {
        if (snapshots.at(i).name == name) {
            return i;
        }
    }
    return -1;
}

} // namespace

EntityI::EntityI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
                 MediaStore* media) :
    _platform(platform), _id(id), _topologyId(topologyId), _entry(entry), _media(media), _plugs(plugsOf(entry))
{
}

EntityI::~EntityI() = default;

// Must come before the first start: the console receives the settings when it is created, and
// getRemoteDisplayInfo() reads them without the mutex.
void EntityI::setConsoleSettings(const ConsoleSettings& settings)
{
    _consoleSettings = settings;
}

const char* const EntityI::ReadRight = "veslora.entityentry.read";
const char* const EntityI::UseRight = "veslora.entityentry.use";
const char* const EntityI::UpdateEntryRight = "veslora.entityentry.updateentry";

void EntityI::connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                      const Ice::Current& current)
{
    // A subscription would reveal the entity's state through its events, so it needs the same
    // right as the getters. The call returns nothing, so a refusal shows only in the log.
    if (!_allowed(current, ReadRight)) {
        qCWarning(lcEntity) << "connect: permission denied for" << signal.c_str() << "on entity" << _id;
        return;
    }
    _Vsr_Entity::connect(forwarder, signal, current);
}

// ------------------------------------------------------------ plain data

Vsr::EntityEntryPtr EntityI::getEntry(const Ice::Current& current)
{
    // Like the other getters, answers an empty value instead of an exception when the right is
    // missing.
    if (!_allowed(current, ReadRight)) {
        return nullptr;
    }
    return entry();
}

Vsr::TracerPrx EntityI::getTracer(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::TracerPrx();
    }
    TraceSink* traces = _platform.traces();
    return traces ? traces->tracerFor(QStringLiteral("entity.%1").arg(_id)) : Vsr::TracerPrx();
}

Ice::Long EntityI::getId(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return 0;
    }
    return _id;
}

Vsr::PlugMap EntityI::getPlugs(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::PlugMap();
    }
    return plugs();
}

Vsr::PlugMap EntityI::getAvailablePlugs(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::PlugMap();
    }
    Vsr::PlugMap available;
    // Works on a copy, so the mutex is not held during the loop.
    const Vsr::PlugMap all = plugs();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (!it.value().used) {
            available.insert(it.key(), it.value());
        }
    }
    return available;
}

Vsr::Status EntityI::getStatus(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::UNKNOWN;
    }
    return status();
}

Vsr::StatusList EntityI::getAllowedStatuses(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::StatusList();
    }
    return allowedStatuses();
}

QString EntityI::getNodeName(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return QString();
    }
    QMutexLocker locker(&_platform.mutex());
    return _nodeName;
}

Korrin::IntList EntityI::getAvailablePlugsForCapture(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Korrin::IntList();
    }
    return _capturePlugs();
}

// Lists -1 followed by the plug ids: a machine with cards 0 and 2 gives -1, 0, 2. The list is
// empty, without the -1, for an entity that cannot capture or has no plugs.
Korrin::IntList EntityI::_capturePlugs() const
{
    QMutexLocker locker(&_platform.mutex());
    Korrin::IntList result;
    if (!(flagsOf(_entry) & FlagCapture) || _plugs.isEmpty()) {
        return result;
    }
    result.append(-1);
    for (auto it = _plugs.constBegin(); it != _plugs.constEnd(); ++it) {
        result.append(static_cast<int>(it.key()));
    }
    return result;
}

Ice::Int EntityI::getFlags(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return 0;
    }
    QMutexLocker locker(&_platform.mutex());
    return flagsOf(_entry);
}

bool EntityI::isDefined(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return false;
    }
    const Vsr::Status now = status();
    // BUSY counts as defined, so this is already true while a first definition is under way.
    return now != Vsr::UNDEFINED && now != Vsr::UNKNOWN;
}

// Replaces the entry with a copy of the given one, keeping identity and snapshots, and rebuilds
// the plugs from it. It does not look at the status, so a running entity can be updated too.
bool EntityI::updateEntry(const Vsr::EntityEntryPtr& entry, const Ice::Current& current)
{
    if (!_allowed(current, UpdateEntryRight)) {
        return false;
    }
    if (!entry) {
        return false;
    }
    Vsr::PlugMap changedPlugs;
    bool plugsChanged = false;
    {
        QMutexLocker locker(&_platform.mutex());
        // The kind of entry cannot change: a switch stays a switch. This also ensures that the old
        // entry is a domain whenever the new one is, which the snapshot copy below relies on.
        if (_removed || entry->ice_id() != _entry->ice_id()) {
            return false;
        }
        // A clone, so that setting the ids below leaves the caller's object as it was.
        Vsr::EntityEntryPtr updated = Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone());
        // The entity stays the entity of its entry; snapshots change only
        // through the snapshot operations.
        updated->id = _entry->id;
        updated->hSetId = _entry->hSetId;
        updated->uuid = _entry->uuid;
        if (Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(updated)) {
            const Vsr::DomainEntryPtr old = _domainEntry();
            domain->snapshots = old->snapshots;
            domain->currentSnapshot = old->currentSnapshot;
        }
        _entry = updated;

        // A switch with another port count, or a machine with other cards,
        // has other plugs; the ones that remain keep their use.
        Vsr::PlugMap fresh = plugsOf(_entry);
        // When a switch goes from 8 ports to 4, ports 0 to 3 keep their used flag and 4 to 7
        // disappear; going back to 8 brings those back as unused.
        for (auto it = fresh.begin(); it != fresh.end(); ++it) {
            if (_plugs.contains(it.key())) {
                it.value().used = _plugs.value(it.key()).used;
            }
        }
        // Only the ids are compared: a card that merely gets another name is replaced without a
        // plug list event.
        plugsChanged = fresh.keys() != _plugs.keys();
        _plugs = fresh;
        changedPlugs = fresh;
    }
    if (plugsChanged) {
        emit plugListChanged(changedPlugs);
        emit capturableInterfacesListChanged(_capturePlugs());
    }
    // Called after the block above has released its lock, as it stores the entry and emits a
    // signal.
    _entryUpdated();
    return true;
}

// ------------------------------------------------------------- statuses

void EntityI::define_async(const Vsr::AMD_Entity_definePtr& callback, const QString& nodeName,
                           const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        callback->ice_exception(_refusal());
        return;
    }
    NodeDirectory* nodes = _platform.nodes();
    // Without a node directory any name that is not blank is accepted.
    if (nodeName.trimmed().isEmpty() || (nodes && !nodes->hasNode(nodeName))) {
        callback->ice_exception(Vsr::EntityError(QStringLiteral("Unable to define the entity"),
                                                 QStringLiteral("Unknown node \"%1\"").arg(nodeName)));
        return;
    }
    // Held until the callback is in _pendingDefinitions. The delayed step needs this mutex, so it
    // cannot finish the definition before the callback is listed there.
    QMutexLocker locker(&_platform.mutex());
    const bool accepted = _transition({ Vsr::UNDEFINED }, Vsr::STOPPED, [this, callback, nodeName]() {
        {
            // Taken off the list before the answer, so that shutDownForRemoval() does not answer
            // the same call again.
            QMutexLocker locker(&_platform.mutex());
            _pendingDefinitions.removeAll(callback);
        }
        if (NodeDirectory* nodes = _platform.nodes()) {
            nodes->entityDefined(nodeName, _id);
        }
        callback->ice_response(true);
    });
    if (!accepted) {
        // Released first, so that the answer is not sent with the platform's mutex held.
        locker.unlock();
        callback->ice_response(false);
        return;
    }
    // Set while the status is BUSY; the node itself is told only when the definition completes.
    _nodeName = nodeName;
    _pendingDefinitions.append(callback);
}

bool EntityI::start(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        throw _refusal();
    }
    // Covers resume, restore and wake-up as well: each of these statuses leads to STARTED. Unlike
    // stop(), a missing right is thrown here, so false means only that the status did not allow
    // it.
    return _transition({ Vsr::STOPPED, Vsr::PAUSED, Vsr::SUSPENDED, Vsr::PMSUSPENDED }, Vsr::STARTED);
}

bool EntityI::stop(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    return _transition({ Vsr::STARTED, Vsr::PAUSED, Vsr::PMSUSPENDED }, Vsr::STOPPED);
}

bool EntityI::shutdown(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    {
        QMutexLocker locker(&_platform.mutex());
        // A domain without ACPI cannot be asked to shut down, and other kinds of entity never have
        // the flag; stop() and destroy() do not need it.
        if (!(flagsOf(_entry) & FlagAcpiShutdown)) {
            return false;
        }
    }
    return _transition({ Vsr::STARTED }, Vsr::STOPPED);
}

bool EntityI::destroy(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    // Powers the entity off, whatever runs in it; a saved state is dropped.
    return _transition({ Vsr::STARTED, Vsr::PAUSED, Vsr::PMSUSPENDED, Vsr::SUSPENDED }, Vsr::STOPPED);
}

bool EntityI::undefine(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    QMutexLocker locker(&_platform.mutex());
    // Copied now, because entering UNDEFINED clears _nodeName before the completion below runs.
    const QString node = _nodeName;
    return _transition({ Vsr::STOPPED, Vsr::SUSPENDED }, Vsr::UNDEFINED, [this, node]() {
        if (NodeDirectory* nodes = _platform.nodes()) {
            nodes->entityUndefined(node, _id);
        }
    });
}

// Begins a status change and answers whether it was accepted, not whether it is complete. After
// TransitionDelayMs the console and the captures are adjusted, the final status is entered and
// done runs. Starting a stopped entity whose status index is 4 gives BUSY with 5, then STARTED
// with 6.
bool EntityI::_transition(const QList<Vsr::Status>& from, Vsr::Status final, std::function<void()> done)
{
    {
        QMutexLocker locker(&_platform.mutex());
        // One change at a time: a second request during the delay is refused, not queued.
        if (_removed || _transitionPending || !from.contains(_status)) {
            return false;
        }
        _transitionPending = true;
        _enterStatus(Vsr::BUSY);
    }
    // The entity may be deleted during the delay. The check of self also protects done, whose
    // callers capture a bare this.
    QPointer<EntityI> self(this);
    _platform.later(TransitionDelayMs, [self, final, done]() {
        if (!self) {
            return;
        }
        {
            QMutexLocker locker(&self->_platform.mutex());
            // A removal during the delay ends the change here: no console starts, and done does
            // not run. A waiting define call has then been answered by shutDownForRemoval().
            if (self->_removed) {
                return;
            }
        }
        // The console is up before the status says so: whoever reads the
        // display after the event finds it.
        if (isRunning(final)) {
            self->_startConsole();
        } else {
            self->_stopConsole();
            // Captures end with the run: stopping, saving or undefining stops them, pausing does
            // not.
            if (self->_media) {
                self->_media->stopCaptures(self->_id);
            }
        }
        {
            QMutexLocker locker(&self->_platform.mutex());
            self->_transitionPending = false;
            self->_enterStatus(final);
        }
        // Runs last, when the final status is already set and the lock above is released.
        if (done) {
            done();
        }
    });
    return true;
}

// The one place that sets a new status. The index grows by one each time, so a receiver can put
// status events in order even when two carry the same status.
void EntityI::_enterStatus(Vsr::Status status)
{
    QMutexLocker locker(&_platform.mutex());
    _status = status;
    ++_statusIndex;
    if (status == Vsr::UNDEFINED) {
        _nodeName.clear();
    }
    // Emitted under the mutex, so that signals and information object get the changes in index
    // order.
    emit statusChanged(static_cast<Ice::Int>(status), _statusIndex);
    emit allowedStatusListChanged();
    if (_info) {
        _info->setStatus(status, _statusIndex);
    }
}

// -------------------------------------------------------------- console

void EntityI::_startConsole()
{
    // Brings up the remote display of an entity that has one. The console is a child object, so
    // this must run in the entity's thread; it is reached only through the work _transition()
    // hands to Platform::later().
    int usbRedirections = 0;
    {
        QMutexLocker locker(&_platform.mutex());
        if (!(flagsOf(_entry) & FlagRemoteDisplay)) {
            return;
        }
        if (const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(_entry)) {
            // Read under the lock and kept in a local, so that starting the console does not hold
            // up the rest of the platform.
            usbRedirections = domain->usbRedirections;
        }
    }
    if (!QemuConsole::isAvailable()) {
        return;
    }
    // Created once and used again for later runs, always with the same folder, named after the
    // entity's id.
    if (!_console) {
        _console = new QemuConsole(_platform.dataDirectory(QStringLiteral("consoles/%1").arg(_id)), _consoleSettings,
                                   this);
        QObject::connect(_console, &QemuConsole::stopped, this, &EntityI::_consoleStopped);
    }
    // Without its console the machine still runs; the display info then
    // tells that there is nothing to connect to.
    if (_console->isRunning() || _console->start(usbRedirections)) {
        QMutexLocker locker(&_platform.mutex());
        _consolePort = _console->port();
        _consolePassword = _console->password();
    }
}

void EntityI::_stopConsole()
{
    if (_console) {
        _console->stop();
    }
    // Called directly as well as through the stopped signal, so the state is cleared even when
    // there never was a console. A second call changes nothing and emits nothing.
    _consoleStopped();
}

void EntityI::_consoleStopped()
{
    {
        QMutexLocker locker(&_platform.mutex());
        _consolePort = 0;
        _consolePassword.clear();
    }
    _releaseDisplay();
}

// User 42 gives "42", a call without a user "platform". A number never reads as that word, so the
// two kinds of caller stay apart.
QString EntityI::_callerKey(const Ice::Current& current) const
{
    const Korrin::UserPtr user = _platform.caller(current);
    return user ? QString::number(user->id) : QStringLiteral("platform");
}

void EntityI::_releaseDisplay()
{
    QMutexLocker locker(&_platform.mutex());
    // The event is sent only when somebody held the display, so repeated releases stay silent.
    if (!_displayHolder.isEmpty()) {
        _displayHolder.clear();
        emit remoteDisplayReleased();
    }
}

Vsr::RemoteDisplayInfo EntityI::getRemoteDisplayInfo(const Ice::Current& current)
{
    // The password opens the console: only those who may use the entity
    // read it.
    if (!_allowed(current, UseRight)) {
        return Vsr::RemoteDisplayInfo();
    }
    // A TLS console comes with what the client checks its certificate
    // against.
    Vsr::RemoteDisplayInfo info;
    info.host = _consoleSettings.host();
    info.protocol = Vsr::SPICE;
    info.tls = _consoleSettings.isTls();
    if (info.tls) {
        info.caCertificate = _consoleSettings.caCertificate();
        info.certificateSubject = _consoleSettings.certificateSubject();
    }
    // Port and password are read under one lock, so they belong to the same run. Without a console
    // the port is 0 and the password empty.
    QMutexLocker locker(&_platform.mutex());
    info.port = _consolePort;
    info.password = _consolePassword;
    return info;
}

bool EntityI::isRemoteDisplayInUse(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return false;
    }
    const QString caller = _callerKey(current);
    QMutexLocker locker(&_platform.mutex());
    // The holder gets false: the question is whether someone else has the display.
    return !_displayHolder.isEmpty() && _displayHolder != caller;
}

bool EntityI::setAllDisplaysAsRO(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    const QString caller = _callerKey(current);
    QMutexLocker locker(&_platform.mutex());
    // No port means no console, so there is no display to take.
    if (_consolePort == 0) {
        return false;
    }
    // The latest caller replaces an earlier holder; the display is not refused because it is held.
    _displayHolder = caller;
    emit remoteDisplayTaken();
    return true;
}

// ------------------------------------------------------------ snapshots

bool EntityI::createSnapshot(const Vsr::Snapshot& snapshot, const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    // Snapshots form a tree through their parent names. With "a" current, creating "b" gives it
    // parent "a" and makes it current; after a revert to "a", a new "c" becomes a sibling of "b".
    Vsr::Snapshot created = snapshot;
    {
        QMutexLocker locker(&_platform.mutex());
        const Vsr::DomainEntryPtr domain = _domainEntry();
        // Names must be unique within the domain, since lookups and parent links use nothing else.
        // Only a stopped domain is accepted.
        if (!domain || _removed || _status != Vsr::STOPPED || !isValidSnapshotName(snapshot.name)
            || findSnapshot(domain->snapshots, snapshot.name) >= 0) {
            return false;
        }
        // Date, in seconds since the epoch, and parent are set here; what the client sent for them
        // is overwritten.
        created.creationDate = QString::number(QDateTime::currentSecsSinceEpoch());
        created.parent = domain->currentSnapshot;
        domain->snapshots.append(created);
        domain->currentSnapshot = created.name;
    }
    emit currentSnapshotChanged(created);
    _entryUpdated();
    return true;
}

bool EntityI::revertSnapshot(const QString& snapshotName, const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    Vsr::Snapshot reverted;
    {
        QMutexLocker locker(&_platform.mutex());
        const Vsr::DomainEntryPtr domain = _domainEntry();
        const int index = domain ? findSnapshot(domain->snapshots, snapshotName) : -1;
        if (index < 0 || _removed || _status != Vsr::STOPPED) {
            return false;
        }
        reverted = domain->snapshots.at(index);
        // Only the current mark moves: snapshots taken after this one stay in the list.
        domain->currentSnapshot = reverted.name;
    }
    emit currentSnapshotChanged(reverted);
    _entryUpdated();
    return true;
}

bool EntityI::deleteSnapshot(const QString& snapshotName, const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    bool currentChanged = false;
    Vsr::Snapshot newCurrent;
    {
        QMutexLocker locker(&_platform.mutex());
        const Vsr::DomainEntryPtr domain = _domainEntry();
        const int index = domain ? findSnapshot(domain->snapshots, snapshotName) : -1;
        // Unlike creating and reverting, deleting also works on a running domain; only a change of
        // status under way prevents it.
        if (index < 0 || _removed || _status == Vsr::BUSY) {
            return false;
        }
        // A snapshot that others were taken from stays: they need it.
        for (const Vsr::Snapshot& other : domain->snapshots) {
            if (other.parent == snapshotName) {
                return false;
            }
        }
        const Vsr::Snapshot removed = domain->snapshots.takeAt(index);
        if (domain->currentSnapshot == snapshotName) {
            currentChanged = true;
            // Deleting the current snapshot makes its parent current: with "b" taken from "a", "a"
            // takes over. A root has no parent to find, so an empty snapshot is announced and no
            // name is current.
            const int parent = findSnapshot(domain->snapshots, removed.parent);
            if (parent >= 0) {
                newCurrent = domain->snapshots.at(parent);
            }
            domain->currentSnapshot = newCurrent.name;
        }
    }
    if (currentChanged) {
        emit currentSnapshotChanged(newCurrent);
    }
    emit snapshotDeleted(snapshotName);
    _entryUpdated();
    return true;
}

QString EntityI::getCurrentSnapshotName(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return QString();
    }
    QMutexLocker locker(&_platform.mutex());
    const Vsr::DomainEntryPtr domain = _domainEntry();
    return domain ? domain->currentSnapshot : QString();
}

bool EntityI::isValidSnapshotName(const QString& name)
{
    // The length counts UTF-16 units, so 128 pass and 129 do not. Only the exact names "." and
    // ".." are refused; "..a" is valid.
    if (name.trimmed().isEmpty() || name.size() > 128 || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------- captures

Ice::Int EntityI::startCapture(const Vsr::CaptureJobOptions& options, const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        // Keeps the text of the usual refusal, but in the exception type that this method also
        // throws for an entity without captures.
        throw Vsr::VsrError(_refusal().message);
    }
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_media || !(flagsOf(_entry) & FlagCapture)) {
            throw Vsr::VsrError(QStringLiteral("This entity cannot capture packets."));
        }
    }
    // The store checks the interface and the limits.
    return _media->startCapture(_id, options);
}

Vsr::CapturePrx EntityI::getCaptureById(Ice::Int captureId, const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::CapturePrx();
    }
    // Only the entity's own captures are reached through it.
    return _media && _media->captures(_id).contains(captureId) ? _media->capture(captureId) : Vsr::CapturePrx();
}

Korrin::IntList EntityI::getCaptures(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Korrin::IntList();
    }
    return _media ? _media->captures(_id) : Korrin::IntList();
}

// --------------------------------------------------------------- access

Ice::Long EntityI::id() const
{
    return _id;
}

Ice::Long EntityI::topologyId() const
{
    return _topologyId;
}

Vsr::EntityEntryPtr EntityI::entry() const
{
    QMutexLocker locker(&_platform.mutex());
    // A deep enough copy to read without the mutex; changes made to it do not reach the entity,
    // which needs updateEntry() for that.
    return Vsr::EntityEntryPtr::dynamicCast(_entry->ice_clone());
}

Ice::Long EntityI::entryId() const
{
    QMutexLocker locker(&_platform.mutex());
    return _entry->id;
}

Vsr::Status EntityI::status() const
{
    QMutexLocker locker(&_platform.mutex());
    return _status;
}

Vsr::PlugMap EntityI::plugs() const
{
    QMutexLocker locker(&_platform.mutex());
    return _plugs;
}

Vsr::StatusList EntityI::allowedStatuses() const
{
    QMutexLocker locker(&_platform.mutex());
    return allowedStatusesFrom(_status, _entry);
}

void EntityI::setInfo(EntityInfoI* info)
{
    QMutexLocker locker(&_platform.mutex());
    _info = info;
}

// Marks a plug and answers whether anything changed. An unknown plug, a removed entity or a plug
// already in that state gives false and no event, so each signal stands for a real change.
bool EntityI::setPlugUsed(Ice::Long plugId, bool used)
{
    {
        QMutexLocker locker(&_platform.mutex());
        auto it = _plugs.find(plugId);
        if (_removed || it == _plugs.end() || it.value().used == used) {
            return false;
        }
        it.value().used = used;
    }
    if (used) {
        emit plugUsed(plugId);
    } else {
        emit plugReleased(plugId);
    }
    return true;
}

// Ends the entity's work before it is removed: answers waiting define calls, tells the node, drops
// captures and dumps and stops the console. From here on _removed makes status, entry, plug and
// snapshot changes fail.
void EntityI::shutDownForRemoval()
{
    QList<Vsr::AMD_Entity_definePtr> pending;
    QString node;
    {
        QMutexLocker locker(&_platform.mutex());
        if (_removed) {
            return;
        }
        _removed = true;
        // Takes the callbacks over under the lock, so each is answered by this method or by the
        // finished definition, not by both.
        pending.swap(_pendingDefinitions);
        // A definition still under way never reached its node.
        if (_status != Vsr::UNDEFINED && pending.isEmpty()) {
            node = _nodeName;
        }
    }
    for (const Vsr::AMD_Entity_definePtr& callback : pending) {
        callback->ice_response(false);
    }
    if (!node.isEmpty()) {
        if (NodeDirectory* nodes = _platform.nodes()) {
            nodes->entityUndefined(node, _id);
        }
    }
    if (_media) {
        _media->removeAll(_id);
    }
    // The console is stopped in a later call, not here, and only if the entity still exists by
    // then.
    QPointer<EntityI> self(this);
    _platform.later(0, [self]() {
        if (self) {
            self->_stopConsole();
        }
    });
}

Platform& EntityI::platform() const
{
    return _platform;
}

MediaStore* EntityI::media() const
{
    return _media;
}

bool EntityI::isDomain() const
{
    QMutexLocker locker(&_platform.mutex());
    return _domainEntry() ? true : false;
}

bool EntityI::_allowed(const Ice::Current& current, const char* rightName) const
{
    return _platform.entityAllows(current, _id, QLatin1String(rightName));
}

// One wording for all refusals: some callers throw it, define_async() hands it to its callback.
Vsr::EntityError EntityI::_refusal()
{
    return Vsr::EntityError(QObject::tr("You may not use this entity."),
                            QStringLiteral("The caller lacks the right to use its entry"));
}

// Null for an entity that is not a domain. The result is the live entry, not a copy, so callers
// hold the mutex while they use it.
Vsr::DomainEntryPtr EntityI::_domainEntry() const
{
    return Vsr::DomainEntryPtr::dynamicCast(_entry);
}

// Publishes a change of _entry: the catalog gets it first, then the signal goes out, so a listener
// that reads the catalog finds the new entry. Last, the information object is updated.
void EntityI::_entryUpdated()
{
    const Vsr::EntityEntryPtr copy = entry();
    if (EntryStore* entries = _platform.entries()) {
        // Entries of the topology alone are not in the catalog: nothing to
        // store for them.
        entries->storeEntry(copy);
    }
    emit entryChanged();
    QMutexLocker locker(&_platform.mutex());
    if (_info) {
        _info->setEntry(copy);
    }
}

// ---------------------------------------------------------------- rules

Vsr::PlugMap EntityI::plugsOf(const Vsr::EntityEntryPtr& entry)
{
    // Derives the plugs from the entry alone, all unused; updateEntry() carries the use over. A
    // null entry has none, and a kind not named here gets a single "eth0".
    Vsr::PlugMap plugs;
    if (Vsr::MachineEntryPtr machine = Vsr::MachineEntryPtr::dynamicCast(entry)) {
        for (auto it = machine->netcards.constBegin(); it != machine->netcards.constEnd(); ++it) {
            // Card 2 without a name becomes "eth2".
            const QString name = it.value().name.isEmpty() ? QStringLiteral("eth%1").arg(it.key()) : it.value().name;
            plugs.insert(it.key(), makePlug(it.key(), name));
        }
    } else if (Vsr::SwitchEntryPtr switchEntry = Vsr::SwitchEntryPtr::dynamicCast(entry)) {
        // Ports count from 0: a portCount of 3 gives port0 to port2, and 0 gives no plugs.
        for (int port = 0; port < switchEntry->portCount; ++port) {
            plugs.insert(port, makePlug(port, QStringLiteral("port%1").arg(port)));
        }
    } else if (Vsr::WireEntryPtr::dynamicCast(entry)) {
        plugs.insert(0, makePlug(0, QStringLiteral("port0")));
        plugs.insert(1, makePlug(1, QStringLiteral("port1")));
    } else if (Vsr::DiodeEntryPtr::dynamicCast(entry)) {
        plugs.insert(0, makePlug(0, QStringLiteral("in")));
        plugs.insert(1, makePlug(1, QStringLiteral("out")));
    } else if (entry) {
        plugs.insert(0, makePlug(0, QStringLiteral("eth0")));
    }
    return plugs;
}

Ice::Int EntityI::flagsOf(const Vsr::EntityEntryPtr& entry)
{
    // Computed from the entry at each call, so an update that turns ACPI off makes the next
    // shutdown() fail without further steps.
    if (Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry)) {
        return FlagCapture | FlagRemoteDisplay | FlagSnapshots | FlagMemoryDumps
            | (domain->acpi ? FlagAcpiShutdown : 0);
    }
    if (Vsr::WireEntryPtr::dynamicCast(entry)) {
        return 0;
    }
    return FlagCapture;
}

Vsr::StatusList EntityI::allowedStatusesFrom(Vsr::Status status, const Vsr::EntityEntryPtr& entry)
{
    const bool domain = Vsr::DomainEntryPtr::dynamicCast(entry) ? true : false;
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a status is added.
    switch (status) {
    case Vsr::UNDEFINED:
        return { Vsr::STOPPED };
    case Vsr::STOPPED:
        return { Vsr::STARTED, Vsr::UNDEFINED };
    case Vsr::STARTED:
        // Pausing and saving are offered to domains only, as DomainI alone implements them; other
        // entities can just be stopped.
        return domain ? Vsr::StatusList{ Vsr::STOPPED, Vsr::PAUSED, Vsr::SUSPENDED } : Vsr::StatusList{ Vsr::STOPPED };
    case Vsr::PAUSED:
    case Vsr::PMSUSPENDED:
        return { Vsr::STARTED, Vsr::STOPPED };
    case Vsr::SUSPENDED:
        return { Vsr::STARTED, Vsr::UNDEFINED };
    case Vsr::UNKNOWN:
    // Nothing can be requested while a change is under way, so clients get an empty list until the
    // final status is entered.
    case Vsr::BUSY:
        break;
    }
    return {};
}

} // namespace LocalMaster
