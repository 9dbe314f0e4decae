#pragma once

#include <korrin/types.h>

#include <Ice/ObjectAdapter.h>

#include <QByteArray>
#include <QDateTime>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class QSettings;

namespace Korrin
{

/// What a master or node daemon reports about itself: the framework
/// version, the machine (kernel, processors, uptime, CPU load, memory, swap,
/// ext2/3/4 disks) and the service (key, names, address, host name,
/// thread-pool limit, uptime). Sources that are missing leave values empty
/// or 0; they are never reported as errors.
class SystemProbe
{
public:
    /// key: the service key; adapter: the daemon's object adapter, whose
    /// first endpoint gives the address and whose communicator gives the
    /// thread-pool limit; settingsFile: the daemon's INI file (its group
    /// "Korrin" holds "ShortName" and "Description"); version: the
    /// framework's version record. Throws when the adapter has no endpoint
    /// (std::out_of_range) or its first one is not an IP endpoint
    /// (IceUtil::NullHandleException).
    SystemProbe(const QString& key, const Ice::ObjectAdapterPtr& adapter, const QString& settingsFile,
                const VersionInfo& version);
    ~SystemProbe();

    VersionInfo versionInfo() const;
    /// Refreshes uptime, memory, CPU load and disks, then answers.
    SystemInfo systemInfo();
    /// Refreshes the service uptime, then answers.
    ServiceInfo serviceInfo();

    QString key() const;
    void setKey(const QString& key);
    void setShortName(const QString& shortName);
    void setDescription(const QString& description);

private:
    friend class tst_SystemProbe;

    static QByteArray _readFile(const QString& path);
    static QString _runCommand(const QString& commandLine);

    // Parsers of the sources, each leaving a value untouched when its source
    // says nothing about it.
    static QStringList _parseProcessors(const QByteArray& cpuinfo);
    static int _parseUptime(const QByteArray& uptime);
    static void _parseMemory(const QByteArray& meminfo, Ice::Long& memoryFree, Ice::Long& memoryTotal,
                             Ice::Long& swapFree, Ice::Long& swapTotal);
    static void _parseCpuLoad(const QString& ps, double& cpuLoad);
    static void _parseDisks(const QString& df, DiskInfoList& disks);

    void _readKernel();
    void _readAddress();
    void _refreshSystem();

    Ice::ObjectAdapterPtr _adapter;
    QSettings* _settings;
    QDateTime _startTime;
    VersionInfo _version;
    QString _kernel;
    QStringList _processors;
    int _systemUptime;
    double _cpuLoad;
    Ice::Long _memoryFree;
    Ice::Long _memoryTotal;
    Ice::Long _swapFree;
    Ice::Long _swapTotal;
    DiskInfoList _disks;
    QString _key;
    QString _shortName;
    QString _description;
    QString _address;
    QString _hostName;
    QString _threadPoolSizeMax;
    int _serviceUptime;
    QReadWriteLock _systemLock;
    QReadWriteLock _serviceLock;
};

} // namespace Korrin
