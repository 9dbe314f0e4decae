// What the client knows of one service of the platform (the master or a
// node): its name, its version, the machine it runs on and the service
// itself, with the display texts the monitoring panes show. The derived
// classes load these details and refresh the changing parts on request.
#ifndef VSRCLIENT_SERVICEDETAILS_H
#define VSRCLIENT_SERVICEDETAILS_H

#include <korrin/types.h>

#include <Ice/Exception.h>
#include <Ice/ObjectAdapter.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace VsrClient
{

// The cached details of one service; the derived classes' private parts
// extend it.
class ServiceDetailsPrivate
{
public:
    ServiceDetailsPrivate();
    virtual ~ServiceDetailsPrivate();

    QString name;
    Korrin::VersionInfo versionInformation;
    Korrin::SystemInfo systemInformation;
    Korrin::ServiceInfo serviceInformation;
};

class ServiceDetails : public QObject
{
    Q_OBJECT

public:
    ~ServiceDetails() override;

    Korrin::VersionInfo versionInfo() const;
    QString version() const;
    QString versionTag() const;
    QString revision() const;
    // "<version>[ <tag>][ (rev <revision>)]"
    QString versionText() const;

    Korrin::SystemInfo systemInfo() const;
    Korrin::ServiceInfo serviceInfo() const;

    // The service's key, or "Default" when it has none.
    QString key() const;
    // The service's name, else its key, else "Default".
    QString name() const;
    QString description() const;
    QString address() const;
    QString maxDistributedThreads() const;

    QString kernel() const;
    QStringList processors() const;
    // HTML: the processor descriptions, escaped, one per line.
    QString processorsText() const;
    int systemUptime() const;
    QString systemUptimeText() const;
    double cpuLoad() const;
    QString cpuLoadText() const;
    // Amounts in KiB.
    qint64 memoryFree() const;
    qint64 memoryTotal() const;
    qint64 swapFree() const;
    qint64 swapTotal() const;
    QString memoryFreeText() const;
    QString memoryTotalText() const;
    QString swapFreeText() const;
    QString swapTotalText() const;
    QString memoryUsageText() const;
    QString swapUsageText() const;
    // HTML table of the disks (mount points escaped); empty without disks.
    QString diskTableHtml() const;
    int serviceUptime() const;
    QString serviceUptimeText() const;

Q_SIGNALS:
    void infoChanged();

public Q_SLOTS:
    // Asks the changing parts again: the system and the service information.
    virtual void refresh();
    virtual void requestSystemInfo() = 0;
    virtual void requestServiceInfo() = 0;

protected:
    // Takes ownership of the private part built by the derived class.
    ServiceDetails(ServiceDetailsPrivate* d, QObject* parent);

    // The session's object adapter, with which every Qt proxy is built;
    // null (logged) when the session no longer holds one.
    static Ice::ObjectAdapterPtr sessionObjectAdapter();

    ServiceDetailsPrivate* const d_ptr;

protected Q_SLOTS:
    void _remoteMethodFailedSlot(QSharedPointer<Ice::Exception> exception);
    void _getSystemInfoSlot(::Korrin::SystemInfo systemInformation);
    void _getServiceInfoSlot(::Korrin::ServiceInfo serviceInformation);
};

} // namespace VsrClient

#endif
