// Small helpers of the end-to-end tests that watch the master from outside.
#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <functional>

/// Polls condition until it holds or timeout (ms) passes; whether it held.
inline bool waitFor(const std::function<bool()>& condition, int timeout = 10000)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

/// The port of an endpoint text such as "tcp -h 127.0.0.1 -p 4061"; 0 when
/// there is none.
inline quint16 portOf(const QString& endpoints)
{
    return quint16(endpoints.section(QStringLiteral("-p "), 1).section(QLatin1Char(' '), 0, 0).toUInt());
}
