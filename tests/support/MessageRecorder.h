// Keeps every Qt log message of the test process, with its category, for
// tests that check what was logged; each message still reaches the handler
// installed before.
//
//   void initTestCase() { MessageRecorder::install(); }
//   ... MessageRecorder::messages() ...
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

struct RecordedMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

namespace MessageRecorder
{
/// Starts recording; call once per process.
void install();
/// The messages recorded so far, oldest first.
QList<RecordedMessage> messages();
/// Forgets the messages recorded so far.
void clear();
} // namespace MessageRecorder
