// Writes formatted log lines to the standard error stream or to a log
// file; the server-side application puts it behind Qt's message handler.
#ifndef KORRIN_LOGGER_H
#define KORRIN_LOGGER_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QFile;

namespace Korrin
{

class Logger : public QObject
{
    Q_OBJECT

public:
    enum LogMethod
    {
        LogToStderr = 0,
        LogToSystem = 1,
        LogToFile = 2
    };

    // "System" and "File" select those methods, anything else the
    // standard error stream.
    static Logger* create(const QString& method, const QString& fileName);

    Logger(LogMethod method, const QString& fileName);
    ~Logger() override;

    void log(QtMsgType type, const QString& message);

    // "yyyy/MM/dd hh:mm:ss.zzz [   Level] message\n" in UTF-8.
    static QByteArray formatLine(QtMsgType type, const QString& message);

private Q_SLOTS:
    void _writeDataToFile(QByteArray data);

private:
    void openFile();
    void closeFile();

    QFile* _file = nullptr;
    LogMethod _method;
    QString _fileName;
    QByteArray _identity;
};

} // namespace Korrin

#endif
