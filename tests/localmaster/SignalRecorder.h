// Keeps every signal pushed to it, with its decoded arguments.
#pragma once

#include <QtIce/QtIce.h>
#include <QtIce/SignalPayload.h>

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QVariantList>

#include <utility>

// Keeps the signals handed to it in arrival order, each with its name, its arguments and whether
// these could be decoded. One mutex guards the list, so Ice threads may add to it while a test
// reads.
class SignalRecorder : public QtIce::SignalForwarder
{
public:
    struct Emission
    {
        QString signal;
        QVariantList arguments;
        bool decoded = false;
    };

    void forward(const std::string& signal, const std::string&, const QByteArray& arguments,
                 const Ice::Current&) override
    {
        Emission emission;
        emission.signal = QString::fromStdString(signal);
        emission.decoded = QtIce::SignalPayload::decode(arguments, &emission.arguments);
        // Decoding is finished before the lock is taken, so the mutex is held for the append
        // alone.
        QMutexLocker locker(&_mutex);
        _emissions.append(std::move(emission));
    }

    QList<Emission> emissions()
    {
        QMutexLocker locker(&_mutex);
        return _emissions;
    }

    /// The emissions of signal (its signature) only.
    QList<Emission> emissions(const QString& signal)
    {
        QList<Emission> matching;
        // Filters the copy that emissions() returns, so the lock is already free here.
        for (const Emission& emission : emissions()) {
            if (emission.signal == signal) {
                matching.append(emission);
            }
        }
        return matching;
    }

private:
    QMutex _mutex;
    QList<Emission> _emissions;
};
