// The default failure handler of a Qt proxy call: one critical line
// "Unhandled Exception <Ice name> in begin_<operation>" in the default
// category, with the source location of the proxy that made the call.
#ifndef QTICE_QICECALLFAILURELOGGER_H
#define QTICE_QICECALLFAILURELOGGER_H

#include <Ice/Exception.h>

#include <QSharedPointer>
#include <QString>

class QIceCallFailureLogger
{
public:
    QIceCallFailureLogger(const char* operation, const char* file, int line, const char* function);

    void operator()(const QSharedPointer<Ice::Exception>& exception) const;

    // The exception's Ice name without the leading "::",
    // e.g. "Ice::ConnectionRefusedException".
    static QString exceptionName(const Ice::Exception& exception);

    // What the exception says of itself; empty without an exception.
    static QString exceptionText(const QSharedPointer<Ice::Exception>& exception);

private:
    const char* _operation;
    const char* _file;
    int _line;
    const char* _function;
};

#endif
