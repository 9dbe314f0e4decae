/*
 * Collects figures about the Linux machine and the running service from /proc, /etc/hostname, the
 * commands uname, ps and df, an INI file and the Ice object adapter. The constructor reads what it
 * treats as fixed, such as kernel, processors and address, and first values for the rest except
 * CPU load. After that systemInfo() rereads the changing figures on each call and serviceInfo()
 * recomputes the uptime, each under its own write lock. Reading is kept apart from parsing:
 * _readFile() and _runCommand() turn failures into empty output, which the static parsers accept.
 */
#include "SystemProbe.h"

#include <Ice/Communicator.h>
#include <Ice/Endpoint.h>
#include <Ice/Properties.h>
#include <IceUtil/Exception.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QWriteLocker>

#include <stdexcept>

namespace Korrin
{

// The service uptime counts from the construction of this object. CPU load stays 0 until the first
// systemInfo().
SystemProbe::SystemProbe(const QString& key, const Ice::ObjectAdapterPtr& adapter, const QString& settingsFile,
                         const VersionInfo& version)
    : _adapter(adapter),
      _settings(new QSettings(settingsFile, QSettings::IniFormat)),
      _startTime(QDateTime::currentDateTime()),
      _version(version),
      _systemUptime(0),
      _cpuLoad(0.0),
      _memoryFree(0),
      _memoryTotal(0),
      _swapFree(0),
      _swapTotal(0),
      _serviceUptime(0),
      _systemLock(QReadWriteLock::NonRecursive),
      _serviceLock(QReadWriteLock::NonRecursive)
{
    _settings->beginGroup(QStringLiteral("Korrin"));
    _key = key;
    if (_settings->contains(QStringLiteral("ShortName"))) {
        _shortName = _settings->value(QStringLiteral("ShortName")).toString();
    }
    if (_settings->contains(QStringLiteral("Description"))) {
        _description = _settings->value(QStringLiteral("Description")).toString();
    }

    _readKernel();
    _processors = _parseProcessors(_readFile(QStringLiteral("/proc/cpuinfo")));
    try {
        _readAddress();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the settings object has to be
        // deleted by hand.
        delete _settings;
        throw;
    }
    _hostName = QString::fromUtf8(_readFile(QStringLiteral("/etc/hostname"))).trimmed();
    if (_adapter) {
        const std::string limit =
            _adapter->getCommunicator()->getProperties()->getProperty("Ice.ThreadPool.Server.SizeMax");
        _threadPoolSizeMax = QString::fromStdString(limit);
    }
    _systemUptime = _parseUptime(_readFile(QStringLiteral("/proc/uptime")));
    _parseMemory(_readFile(QStringLiteral("/proc/meminfo")), _memoryFree, _memoryTotal, _swapFree, _swapTotal);
    _serviceUptime = int(_startTime.secsTo(QDateTime::currentDateTime()));
    _parseDisks(_runCommand(QStringLiteral("df --type=ext2 --type=ext3 --type=ext4")), _disks);
}

SystemProbe::~SystemProbe()
{
    // The deletion is left to the event loop of the thread that the settings object belongs to.
    _settings->deleteLater();
    _adapter = nullptr;
}

// A file that cannot be opened gives the same result as an empty one.
QByteArray SystemProbe::_readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    // /proc files report no size: read until the end.
    return file.readAll();
}

// Runs the program directly, without a shell, so pipes and redirections in commandLine would not
// work. A failed start, a timeout, a crash and a non-zero exit code all give an empty string.
QString SystemProbe::_runCommand(const QString& commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty()) {
        return QString();
    }
    const QString program = arguments.takeFirst();
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    // Blocks for up to one second, then once more for up to a second after the kill, so that the
    // process can end before the QProcess object goes away.
    if (!process.waitForFinished(1000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    QByteArray output = process.readAllStandardOutput();
    const int nul = output.indexOf('\0');
    // Anything from the first NUL byte on is dropped.
    if (nul >= 0) {
        output.truncate(nul);
    }
    return QString::fromUtf8(output);
}

void SystemProbe::_readKernel()
{
    // trimmed() removes the newline that ends the output of uname.
    const QString kernel = _runCommand(QStringLiteral("uname -srvm")).trimmed();
    if (!kernel.isEmpty()) {
        _kernel = kernel;
    }
}

// Uses the host of the adapter's first endpoint; further endpoints are not looked at.
void SystemProbe::_readAddress()
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const Ice::EndpointSeq endpoints = _adapter->getEndpoints();
    if (endpoints.empty()) {
        throw std::out_of_range("the object adapter has no endpoint");
    }
    const Ice::IPEndpointInfoPtr info = Ice::IPEndpointInfoPtr::dynamicCast(endpoints.front()->getInfo());
    if (!info) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _address = QString::fromStdString(info->host);
}

// Gives one model name per physical package, not per core: two packages with four cores each yield
// two entries. It relies on "model name" coming before "physical id" in each processor block.
// Without "physical id" lines the list is empty, and its order is undefined.
QStringList SystemProbe::_parseProcessors(const QByteArray& cpuinfo)
{
    static const QRegularExpression field(QStringLiteral("^.*:\\s+(.*)$"));
    QString model;
    QHash<int, QString> packages;
    const QStringList lines = QString::fromUtf8(cpuinfo).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("model name"))) {
            const QRegularExpressionMatch match = field.match(line);
            if (match.hasMatch()) {
                model = match.captured(1);
            }
        } else if (line.startsWith(QLatin1String("physical id"))) {
            const QRegularExpressionMatch match = field.match(line);
            if (match.hasMatch()) {
                const int id = match.captured(1).toInt();
                if (!packages.contains(id) && !model.isEmpty()) {
                    packages.insert(id, model);
                }
            }
        }
    }
    return packages.values();
}

// Takes the first field, the seconds since boot, and rounds it: "350.72 900.10" gives 351. Empty
// input gives 0.
int SystemProbe::_parseUptime(const QByteArray& uptime)
{
    const QList<QByteArray> parts = uptime.split(' ');
    return qRound(parts.isEmpty() ? 0.0 : parts.first().toDouble());
}

void SystemProbe::_parseMemory(const QByteArray& meminfo, Ice::Long& memoryFree, Ice::Long& memoryTotal,
                               Ice::Long& swapFree, Ice::Long& swapTotal)
{
    static const QRegularExpression line(QStringLiteral("^\\w+:\\s+(\\d+)\\s+kB$"));
    // Free memory is a sum of two lines, so it has to start from 0 on each call.
    memoryFree = 0;
    const QStringList lines = QString::fromUtf8(meminfo).split(QLatin1Char('\n'));
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        // 64-bit: machines with more than 2 TiB report larger figures.
        const Ice::Long value = match.captured(1).toLongLong();
        if (text.startsWith(QLatin1String("MemTotal:"))) {
            memoryTotal = value;
        } else if (text.startsWith(QLatin1String("MemFree:")) || text.startsWith(QLatin1String("Cached:"))) {
            memoryFree += value;
        } else if (text.startsWith(QLatin1String("SwapTotal:"))) {
            swapTotal = value;
        } else if (text.startsWith(QLatin1String("SwapFree:"))) {
            swapFree = value;
        }
    }
}

void SystemProbe::_parseCpuLoad(const QString& ps, double& cpuLoad)
{
    // Empty output means that the command failed, so the previous load is kept.
    if (ps.isEmpty()) {
        return;
    }
    cpuLoad = 0.0;
    int count = 0;
    const QStringList lines = ps.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The processes come sorted by falling load, so nothing after the first 0.0 can add to the
        // sum.
        if (line == QLatin1String(" 0.0")) {
            break;
        }
        cpuLoad += line.toDouble();
        ++count;
    }
    if (count > 1) {
        cpuLoad /= count;
    }
}

// Reads one disk per matching row; the header line fails the pattern and is skipped. "/dev/sda1
// 1000 400 600 40% /" gives total 1000, used 400, available 600 and 40 percent, with sizes in the
// blocks df reports.
void SystemProbe::_parseDisks(const QString& df, DiskInfoList& disks)
{
    static const QRegularExpression row(
        QStringLiteral("^(\\S+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)%\\s+(\\S+)$"));
    // Returning before clear() keeps the last known disks when df fails.
    if (df.isEmpty()) {
        return;
    }
    disks.clear();
    const QStringList lines = df.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        DiskInfo disk;
        disk.device = match.captured(1);
        disk.mountPoint = match.captured(6);
        disk.total = match.captured(2).toLongLong();
        disk.used = match.captured(3).toLongLong();
        disk.available = match.captured(4).toLongLong();
        disk.usedPercent = match.captured(5).toDouble();
        disks.append(disk);
    }
}

// Writes the members that systemInfo() reports, so the caller must hold the system lock for
// writing.
void SystemProbe::_refreshSystem()
{
    _systemUptime = _parseUptime(_readFile(QStringLiteral("/proc/uptime")));
    _parseMemory(_readFile(QStringLiteral("/proc/meminfo")), _memoryFree, _memoryTotal, _swapFree, _swapTotal);
    _parseCpuLoad(_runCommand(QStringLiteral("ps -eo pcpu --sort -pcpu")), _cpuLoad);
    _parseDisks(_runCommand(QStringLiteral("df --type=ext2 --type=ext3 --type=ext4")), _disks);
}

// Needs no lock, since the version is set in the constructor and not changed afterwards.
VersionInfo SystemProbe::versionInfo() const
{
    return _version;
}

SystemInfo SystemProbe::systemInfo()
{
    // A write lock, because the refresh changes members. Concurrent callers wait for each other,
    // and each call runs ps and df anew, so it can take seconds if they hang.
    QWriteLocker locker(&_systemLock);
    _refreshSystem();
    SystemInfo info;
    info.kernel = _kernel;
    info.processors = _processors;
    info.uptime = _systemUptime;
    info.cpuLoad = _cpuLoad;
    info.freeMemory = _memoryFree;
    info.totalMemory = _memoryTotal;
    info.freeSwap = _swapFree;
    info.totalSwap = _swapTotal;
    info.disks = _disks;
    return info;
}

ServiceInfo SystemProbe::serviceInfo()
{
    // A lock of its own lets this answer at once while systemInfo() is waiting for a command.
    QWriteLocker locker(&_serviceLock);
    _serviceUptime = int(_startTime.secsTo(QDateTime::currentDateTime()));
    ServiceInfo info;
    info.key = _key;
    info.name = _shortName;
    info.description = _description;
    info.address = _address;
    info.hostName = _hostName;
    info.threadPoolSizeMax = _threadPoolSizeMax;
    info.uptime = _serviceUptime;
    return info;
}

QString SystemProbe::key() const
{
    return _key;
}

void SystemProbe::setKey(const QString& key)
{
    _key = key;
}

// Changes the name in memory, which serviceInfo() reports from then on; the INI file is not
// written.
void SystemProbe::setShortName(const QString& shortName)
{
    _shortName = shortName;
}

void SystemProbe::setDescription(const QString& description)
{
    _description = description;
}

} // namespace Korrin
