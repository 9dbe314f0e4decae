/*
 * Keeps a log of calls and a list of scripted outcomes under one mutex. For each call take() first
 * logs it, then hands out and deletes the first outcome that matches, so an outcome serves one
 * call and a repeated answer has to be scripted repeatedly. raise() and knowsException() touch no
 * shared state: both compare an id with a fixed set of exception types, and a type added to one
 * has to be added to the other.
 */
#include <localmaster/core/CallControl.h>

#include <common/entityfactory.h>
#include <common/entrymaker.h>
#include <common/exceptions.h>
#include <common/isomanager.h>
#include <common/topologymanager.h>

#include <Ice/LocalException.h>

#include <QDateTime>
#include <QMutexLocker>

namespace LocalMaster
{

void CallControl::script(const ScriptedOutcome& outcome)
{
    QMutexLocker locker(&_mutex);
    _scripts.append(outcome);
}

void CallControl::clearScripts()
{
    QMutexLocker locker(&_mutex);
    _scripts.clear();
}

bool CallControl::take(const Ice::Current& current, qint64 userId, ScriptedOutcome* outcome)
{
    QMutexLocker locker(&_mutex);
    CallRecord record;
    record.identity = current.id.name;
    record.operation = current.operation;
    record.userId = userId;
    record.timestamp = QDateTime::currentMSecsSinceEpoch();
    _records.append(record);
    // Runs after the append, so the newest call stays: with 10000 records held, the next one
    // pushes out the oldest.
    while (_records.size() > MaxRecords) {
        _records.removeFirst();
    }
    // Scans in scripting order, so of two outcomes for one operation the earlier wins, even when
    // it names no identity and the later names exactly this object.
    for (int i = 0; i < _scripts.size(); ++i) {
        const ScriptedOutcome& s = _scripts.at(i);
        if (s.operation == current.operation && (s.identity.empty() || s.identity == current.id.name)) {
            *outcome = _scripts.takeAt(i);
            return true;
        }
    }
    return false;
}

QList<CallRecord> CallControl::calls() const
{
    QMutexLocker locker(&_mutex);
    return _records;
}

void CallControl::clearCalls()
{
    QMutexLocker locker(&_mutex);
    _records.clear();
}

namespace
{

template<class E>
[[noreturn]] void throwWithMessage(const QString& message)
{
    E e;
    e.message = message;
    throw e;
}

// The type id of the platform exception E. Exceptions of this mapping have
// no static id of their own: E::ice_staticId() is Ice::UserException's.
template<class E>
bool isId(const std::string& id)
{
    // ice_id() is virtual, so a default-built E gives its own type id.
    return id == E().ice_id();
}

} // namespace

bool CallControl::knowsException(const std::string& id)
{
    return isId<Vsr::VsrError>(id) || isId<Vsr::RightError>(id)
        || isId<Vsr::EntityError>(id) || isId<Vsr::ISOUploadError>(id)
        || isId<Vsr::EntryCreationException>(id) || isId<Vsr::EntryLockedError>(id)
        || isId<Vsr::LinkedDomainError>(id) || isId<Vsr::SaveError>(id);
}

void CallControl::raise(const std::string& id, const QString& message)
{
    if (isId<Vsr::VsrError>(id)) {
        throwWithMessage<Vsr::VsrError>(message);
    }
    if (isId<Vsr::RightError>(id)) {
        throwWithMessage<Vsr::RightError>(message);
    }
    if (isId<Vsr::EntityError>(id)) {
        throwWithMessage<Vsr::EntityError>(message);
    }
    if (isId<Vsr::ISOUploadError>(id)) {
        throwWithMessage<Vsr::ISOUploadError>(message);
    }
    if (isId<Vsr::EntryCreationException>(id)) {
        throwWithMessage<Vsr::EntryCreationException>(message);
    }
    if (isId<Vsr::EntryLockedError>(id)) {
        throwWithMessage<Vsr::EntryLockedError>(message);
    }
    if (isId<Vsr::LinkedDomainError>(id)) {
        throwWithMessage<Vsr::LinkedDomainError>(message);
    }
    if (isId<Vsr::SaveError>(id)) {
        // The text goes into reason here, which throwWithMessage() does not set.
        Vsr::SaveError e;
        e.reason = message;
        throw e;
    }
    // Reached only when no branch above has thrown, which also keeps the promise that raise() does
    // not return.
    throw Ice::UnknownUserException(__FILE__, __LINE__, id);
}

} // namespace LocalMaster
