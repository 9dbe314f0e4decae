/*
 * Lets a test drive the platform's objects. fireSignal goes from an identity to its servant and
 * then to the signal, and emits only after every argument has decoded. The script methods check
 * their input, fill a ScriptedOutcome and hand it to the CallControl, which also keeps the call
 * records that are read and cleared here. Bad input is reported to the client as a ControlError
 * through refuse().
 */
#include <localmaster/control/ControlI.h>

#include <localmaster/core/CallControl.h>
#include <localmaster/core/CallInterceptor.h>

#include <QtIce/QIceObject.h>
#include <QtIce/SignalPayload.h>

#include <QByteArray>
#include <QDataStream>
#include <QMetaMethod>
#include <QVariantList>

namespace LocalMaster
{

namespace
{

// Callers rely on this never returning: after a failed check they go straight on to use the
// checked value, such as servant or emitter.
[[noreturn]] void refuse(const QString& reason)
{
    throw LocalMasterControl::ControlError(reason.toStdString());
}

// Only the operation is checked; the identity is passed on as given.
void requireOperation(const std::string& operation)
{
    if (operation.empty()) {
        refuse(QStringLiteral("no operation given"));
    }
}

// One argument as forwarded signals carry it; false when the bytes are not
// exactly one variant.
bool decodeArgument(const LocalMasterControl::Bytes& bytes, QVariant* value)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QDataStream in(data);
    // The stream version decides how a variant is laid out, so it must be the one the bytes were
    // written with.
    in.setVersion(QtIce::SignalPayload::StreamVersion);
    in >> *value;
    // Truncated bytes fail the status, and two variants in a row leave bytes over and fail
    // atEnd(). A variant that reads well but holds no value is refused as well.
    return in.status() == QDataStream::Ok && in.atEnd() && value->isValid();
}

} // namespace

ControlI::ControlI(const Ice::ObjectAdapterPtr& adapter, CallControl* callControl) :
    _adapter(adapter),
    _callControl(callControl)
{
}

void ControlI::fireSignal(const std::string& identity, const std::string& signal,
                          const LocalMasterControl::VariantList& arguments, const Ice::Current&)
{
    Ice::Identity id;
    // The category stays empty, so only objects registered by name alone are found.
    id.name = identity;
    Ice::ObjectPtr servant = _adapter->find(id);
    // An intercepted object is registered through its interceptor, which has to be unwrapped to
    // reach the object that emits. A null servant fails the cast and is refused just below.
    if (CallInterceptorPtr interceptor = CallInterceptorPtr::dynamicCast(servant)) {
        servant = interceptor->servant();
    }
    if (!servant) {
        refuse(QStringLiteral("no object named \"%1\"").arg(QString::fromStdString(identity)));
    }
    QIceObject* emitter = dynamic_cast<QIceObject*>(servant.get());
    if (!emitter) {
        refuse(QStringLiteral("\"%1\" sends no signals").arg(QString::fromStdString(identity)));
    }

    // The lookup needs Qt's normalised form: "changed( const QString & )" becomes
    // "changed(QString)".
    const QByteArray signature = QMetaObject::normalizedSignature(signal.c_str());
    const int index = emitter->metaObject()->indexOfSignal(signature.constData());
    if (index < 0) {
        refuse(QStringLiteral("\"%1\" has no signal %2")
                   .arg(QString::fromStdString(identity), QString::fromLatin1(signature)));
    }
    // The index counts inherited methods too, as method() expects. Only the number of arguments is
    // compared here, not their types.
    const QMetaMethod method = emitter->metaObject()->method(index);
    if (method.parameterCount() != static_cast<int>(arguments.size())) {
        refuse(QStringLiteral("%1 takes %2 arguments, %3 given")
                   .arg(QString::fromLatin1(signature))
                   .arg(method.parameterCount())
                   .arg(arguments.size()));
    }
    // Everything is decoded before anything is sent, so one bad argument means that no signal goes
    // out.
    QVariantList values;
    for (size_t i = 0; i < arguments.size(); ++i) {
        QVariant value;
        if (!decodeArgument(arguments[i], &value)) {
            refuse(QStringLiteral("argument %1 of %2 is not one serialised value")
                       .arg(i + 1)
                       .arg(QString::fromLatin1(signature)));
        }
        values.append(value);
    }
    emitter->forwardSignal(signature.constData(), signature.constData(), values);
}

void ControlI::scriptResult(const std::string& identity, const std::string& operation,
                            const LocalMasterControl::Bytes& result, const Ice::Current&)
{
    requireOperation(operation);
    ScriptedOutcome outcome;
    outcome.kind = ScriptedOutcome::Result;
    outcome.identity = identity;
    outcome.operation = operation;
    // The bytes are copied without being decoded, so a result that does not fit the operation is
    // not noticed here.
    outcome.result.assign(result.begin(), result.end());
    _callControl->script(outcome);
}

void ControlI::scriptException(const std::string& identity, const std::string& operation,
                               const std::string& exceptionId, const std::string& message, const Ice::Current&)
{
    requireOperation(operation);
    // Checked before the outcome is built, so an unknown id leaves no script behind.
    if (!CallControl::knowsException(exceptionId)) {
        refuse(QStringLiteral("unknown exception %1").arg(QString::fromStdString(exceptionId)));
    }
    ScriptedOutcome outcome;
    outcome.kind = ScriptedOutcome::Exception;
    outcome.identity = identity;
    outcome.operation = operation;
    outcome.exceptionId = exceptionId;
    outcome.message = QString::fromStdString(message);
    _callControl->script(outcome);
}

void ControlI::scriptDelay(const std::string& identity, const std::string& operation, Ice::Int delayMs,
                           const Ice::Current&)
{
    requireOperation(operation);
    // Both bounds are accepted: 0 and MaxDelayMs pass, -1 is refused.
    if (delayMs < 0 || delayMs > CallControl::MaxDelayMs) {
        refuse(QStringLiteral("a delay is between 0 and %1 ms").arg(CallControl::MaxDelayMs));
    }
    ScriptedOutcome outcome;
    outcome.kind = ScriptedOutcome::Delay;
    outcome.identity = identity;
    outcome.operation = operation;
    outcome.delayMs = delayMs;
    _callControl->script(outcome);
}

void ControlI::clearScripts(const Ice::Current&)
{
    _callControl->clearScripts();
}

LocalMasterControl::CallRecordList ControlI::calls(const Ice::Current&)
{
    LocalMasterControl::CallRecordList list;
    for (const CallRecord& record : _callControl->calls()) {
        // Converts the platform's own CallRecord to the interface's type of the same name. The
        // fields are filled by position, so their order must match the interface's definition.
        list.push_back(LocalMasterControl::CallRecord{ record.identity, record.operation, record.userId,
                                                       record.timestamp });
    }
    return list;
}

void ControlI::clearCalls(const Ice::Current&)
{
    _callControl->clearCalls();
}

Ice::Int ControlI::subscriptionCount(const Ice::Current&)
{
    // A static count of QIceObject, hence no identity to ask for.
    return QIceObject::subscriptionCount();
}

} // namespace LocalMaster
