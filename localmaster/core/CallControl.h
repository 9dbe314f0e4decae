// What the test control asks of the platform's servants: every call is
// recorded, and the next call of an operation can be made to answer a given
// result, raise an exception or wait first. The call interceptor consults
// it before each dispatch; the control interface fills it.
#pragma once

#include <Ice/Current.h>

#include <QList>
#include <QMutex>
#include <QString>

#include <string>
#include <vector>

namespace LocalMaster
{

struct CallRecord
{
    std::string identity;
    std::string operation;
    /// The calling user's id; 0 for the platform's own calls.
    qint64 userId = 0;
    /// Milliseconds since 1970-01-01 00:00 UTC.
    qint64 timestamp = 0;
};

struct ScriptedOutcome
{
    enum Kind
    {
        /// Answer result (the marshalled result, encoding 1.1, without an
        /// encapsulation header) without calling the servant.
        Result,
        /// Raise the user exception exceptionId with message.
        Exception,
        /// Wait delayMs, then dispatch as usual.
        Delay
    };

    Kind kind = Delay;
    /// The object's identity name; empty for any object.
    std::string identity;
    std::string operation;
    std::vector<unsigned char> result;
    std::string exceptionId;
    QString message;
    int delayMs = 0;
};

class CallControl
{
public:
    /// Longest wait a scripted delay may ask for.
    static constexpr int MaxDelayMs = 60000;
    /// Most calls kept; the oldest go first.
    static const int MaxRecords = 10000;

    void script(const ScriptedOutcome& outcome);
    void clearScripts();

    /// Records the call and takes the first outcome scripted for it; false
    /// when none is.
    bool take(const Ice::Current& current, qint64 userId, ScriptedOutcome* outcome);

    QList<CallRecord> calls() const;
    void clearCalls();

    /// True when exceptionId names a platform exception that raise() knows.
    static bool knowsException(const std::string& exceptionId);
    /// Throws the platform exception exceptionId carrying message;
    /// Ice::UnknownUserException for an id it does not know.
    [[noreturn]] static void raise(const std::string& exceptionId, const QString& message);

private:
    mutable QMutex _mutex;
    QList<ScriptedOutcome> _scripts;
    QList<CallRecord> _records;
};

} // namespace LocalMaster
