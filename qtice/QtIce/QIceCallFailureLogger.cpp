/*
 * Formats the exception that ended a begin_ call into one critical log line. The constructor keeps
 * bare pointers, so the three strings must outlive the logger, as literals do.
 */
#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>

QIceCallFailureLogger::QIceCallFailureLogger(const char* operation, const char* file, int line, const char* function) :
    _operation(operation),
    _file(file),
    _line(line),
    _function(function)
{
}

void QIceCallFailureLogger::operator()(const QSharedPointer<Ice::Exception>& exception) const
{
    const QSharedPointer<Ice::Exception> keep = exception;
    const QString text = QStringLiteral("Unhandled Exception %1 in begin_%2")
                             .arg(keep ? exceptionName(*keep) : QStringLiteral("(null)"), QString::fromUtf8(_operation));
    QMessageLogger(_file, _line, _function).critical() << text;
}

QString QIceCallFailureLogger::exceptionText(const QSharedPointer<Ice::Exception>& exception)
{
    return exception ? QString::fromLocal8Bit(exception->what()) : QString();
}

QString QIceCallFailureLogger::exceptionName(const Ice::Exception& exception)
{
    std::string id = exception.ice_id();
    // Only the prefix goes: "::Ice::UnknownException" becomes "Ice::UnknownException". An id
    // shorter than two characters compares unequal and stays as it is.
    if(id.compare(0, 2, "::") == 0)
    {
        id.erase(0, 2);
    }
    return QString::fromUtf8(id.c_str());
}
