// Creates the platform master's details, starts their loading and hands
// them over once loaded; then deletes itself.
#ifndef VSRCLIENT_MASTERINFORMATIONLOADER_H
#define VSRCLIENT_MASTERINFORMATIONLOADER_H

#include <QObject>
#include <QSharedPointer>

namespace Vsr
{
class ProxyMaster;
}

namespace VsrClient
{

class MasterInformation;

class MasterInformationLoader : public QObject
{
    Q_OBJECT

public:
    explicit MasterInformationLoader(QObject* parent);
    ~MasterInformationLoader() override;

    // The details get the loader's parent as their own.
    void load(QSharedPointer<Vsr::ProxyMaster> master);

Q_SIGNALS:
    void loaded(VsrClient::MasterInformation* masterInformation);

private Q_SLOTS:
    void _loadedSlot();

private:
    MasterInformation* _masterInformation = nullptr;
};

} // namespace VsrClient

#endif
