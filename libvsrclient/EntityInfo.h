// The client object of one running entity's information: its run status and
// four descriptive texts, loaded once and then kept from the platform's
// events for that entity.
#ifndef VSRCLIENT_ENTITYINFO_H
#define VSRCLIENT_ENTITYINFO_H

#include <common/proxies_entityinfo.h>

#include <QObject>
#include <QSharedPointer>

namespace VsrClient
{

class EntityInfoPrivate
{
public:
    virtual ~EntityInfoPrivate() = default;

    QSharedPointer<Vsr::ProxyEntityInfo> proxy;
    qlonglong entityId = 0;
    Vsr::EntityInfoData data;
    int status = Vsr::UNKNOWN;
    qlonglong statusIndex = -1;
    int pendingLoads = 0;
};

class EntityInfo : public QObject
{
    Q_OBJECT

public:
    explicit EntityInfo(QObject* parent);
    ~EntityInfo() override;

    // Keeps both and asks the status and the texts.
    void load(qlonglong entityId, QSharedPointer<Vsr::ProxyEntityInfo> proxy);

    qlonglong entityId() const;
    int status() const;
    QString name() const;
    QString description() const;
    QString entryType() const;
    QString domainType() const;

Q_SIGNALS:
    // The status and the texts have arrived; emitted once.
    void loaded();
    void statusChanged();
    void entryChanged();
    // One of the two load requests failed: the object will not load.
    void loadFailed();

private Q_SLOTS:
    void _loadGetStatusSlot(Vsr::Status status);
    void _loadInfoDataSlot(const Vsr::EntityInfoData& data);
    void _statusChangedSlot(Ice::Int status, Ice::Long statusIndex);
    void _entryChangedSlot(const Vsr::EntityInfoData& data);

private:
    void _loadFailed(const QSharedPointer<Ice::Exception>& exception);
    void _decrementPendingLoads();
    // Finishes loading when no answer is awaited any more.
    void _finishLoadIfDone();
    void _finishLoad();

    EntityInfoPrivate* d;
};

} // namespace VsrClient

#endif
