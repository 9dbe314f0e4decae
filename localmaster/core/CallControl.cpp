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
    while (_records.size() > MaxRecords) {
        _records.removeFirst();
    }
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

} // namespace

bool CallControl::knowsException(const std::string& id)
{
    return id == Vsr::VsrError::ice_staticId() || id == Vsr::RightError::ice_staticId()
        || id == Vsr::EntityError::ice_staticId() || id == Vsr::ISOUploadError::ice_staticId()
        || id == Vsr::EntryCreationException::ice_staticId() || id == Vsr::EntryLockedError::ice_staticId()
        || id == Vsr::LinkedDomainError::ice_staticId() || id == Vsr::SaveError::ice_staticId();
}

void CallControl::raise(const std::string& id, const QString& message)
{
    if (id == Vsr::VsrError::ice_staticId()) {
        throwWithMessage<Vsr::VsrError>(message);
    }
    if (id == Vsr::RightError::ice_staticId()) {
        throwWithMessage<Vsr::RightError>(message);
    }
    if (id == Vsr::EntityError::ice_staticId()) {
        throwWithMessage<Vsr::EntityError>(message);
    }
    if (id == Vsr::ISOUploadError::ice_staticId()) {
        throwWithMessage<Vsr::ISOUploadError>(message);
    }
    if (id == Vsr::EntryCreationException::ice_staticId()) {
        throwWithMessage<Vsr::EntryCreationException>(message);
    }
    if (id == Vsr::EntryLockedError::ice_staticId()) {
        throwWithMessage<Vsr::EntryLockedError>(message);
    }
    if (id == Vsr::LinkedDomainError::ice_staticId()) {
        throwWithMessage<Vsr::LinkedDomainError>(message);
    }
    if (id == Vsr::SaveError::ice_staticId()) {
        Vsr::SaveError e;
        e.reason = message;
        throw e;
    }
    throw Ice::UnknownUserException(__FILE__, __LINE__, id);
}

} // namespace LocalMaster
