/*
 * Turns Qt log messages into time-stamped lines and sends them to a log file or to the standard
 * error stream. The target is fixed at construction. log() formats the line in the calling thread
 * and, with a file in use, hands it to _writeDataToFile(), which Qt runs in the thread the object
 * lives in. That thread needs a running event loop for lines logged from other threads to reach
 * the file.
 */
#include <korrin/Logger.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMetaObject>

#include <cstdio>

namespace Korrin
{

Logger* Logger::create(const QString& method, const QString& fileName)
{
    if(method == QLatin1String("System"))
    {
        return new Logger(LogToSystem, fileName);
    }
    if(method == QLatin1String("File"))
    {
        return new Logger(LogToFile, fileName);
    }
    return new Logger(LogToStderr, fileName);
}

Logger::Logger(LogMethod method, const QString& fileName) :
    _method(method),
    _fileName(fileName)
{
    switch(_method)
    {
    case LogToSystem:
        _identity = QCoreApplication::applicationName().toUtf8();
        break;
    case LogToFile:
        // Without a file name _file stays null, and log() then falls through to the standard error
        // stream.
        if(!_fileName.isEmpty())
        {
            openFile();
            std::fprintf(stderr, "Logging to %s.\n", _fileName.toLocal8Bit().constData());
        }
        else
        {
            std::fprintf(stderr, "No log file specified in the configuration file.\n");
            std::fprintf(stdout, "Logging to stderr.\n");
            std::fflush(stdout);
        }
        break;
    case LogToStderr:
        std::fprintf(stdout, "Logging to stderr.\n");
        std::fflush(stdout);
        break;
    }
}

Logger::~Logger()
{
    closeFile();
}

QByteArray Logger::formatLine(QtMsgType type, const QString& message)
{
    const char* level = " Unknown";
    // The level names are padded to eight characters, so that the messages line up in the log.
    switch(type)
    {
    case QtDebugMsg:
        level = "   Debug";
        break;
    case QtWarningMsg:
        level = " Warning";
        break;
    case QtCriticalMsg:
        level = "Critical";
        break;
    case QtFatalMsg:
        level = "   Fatal";
        break;
    default:
        break;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"));
    // The three-argument arg() fills in all places in one pass, so a "%1" inside the message is
    // left as it is.
    return QStringLiteral("%1 [%2] %3\n").arg(stamp, QLatin1String(level), message).toUtf8();
}

void Logger::log(QtMsgType type, const QString& message)
{
    if(_method == LogToSystem)
    {
        std::fprintf(stderr, "Logging to syslog is not supported on Windows platforms\n");
        return;
    }
    const QByteArray line = formatLine(type, message);
    if(_method == LogToFile && _file)
    {
        // The slot is found by its name and argument type at run time, so renaming it or changing
        // its parameter breaks this call without a compile error.
        QMetaObject::invokeMethod(this, "_writeDataToFile", Qt::AutoConnection, Q_ARG(QByteArray, line));
        return;
    }
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

void Logger::_writeDataToFile(QByteArray data)
{
    // A log file that was removed or renamed while open is created anew; otherwise the lines would
    // keep going to the old file.
    if(!QFile::exists(_fileName))
    {
        openFile();
    }
    if(_file->write(data) != data.size())
    {
        std::fprintf(stderr, "Could not write log line to log file %s\n", _file->fileName().toLocal8Bit().constData());
    }
    _file->flush();
}

void Logger::openFile()
{
    closeFile();
    _file = new QFile(_fileName);
    if(!_file->open(QIODevice::WriteOnly | QIODevice::Append))
    {
        std::fprintf(stderr, "Logger: Could not open log file %s : %s\n", _fileName.toLocal8Bit().constData(),
                     _file->errorString().toLocal8Bit().constData());
    }
}

void Logger::closeFile()
{
    if(!_file)
    {
        return;
    }
    if(_file->isOpen())
    {
        // Files are opened for appending, so the blank lines set one run apart from the next.
        _file->write("\n\n");
        _file->flush();
        _file->close();
    }
    delete _file;
    _file = nullptr;
}

} // namespace Korrin
