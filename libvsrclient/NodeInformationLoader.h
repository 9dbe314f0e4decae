// Creates the details of one node, starts their loading and hands
// them over once loaded; then deletes itself.
#ifndef VSRCLIENT_NODEINFORMATIONLOADER_H
#define VSRCLIENT_NODEINFORMATIONLOADER_H

#include <QObject>
#include <QSharedPointer>

namespace Vsr
{
class ProxyNodeInfo;
}

namespace VsrClient
{

class NodeInformation;

class NodeInformationLoader : public QObject
{
    Q_OBJECT

public:
    explicit NodeInformationLoader(QObject* parent);
    ~NodeInformationLoader() override;

    // The details get the loader's parent as their own.
    void load(QSharedPointer<Vsr::ProxyNodeInfo> node);

Q_SIGNALS:
    void loaded(VsrClient::NodeInformation* nodeInformation);

private Q_SLOTS:
    void _loadedSlot();

private:
    NodeInformation* _nodeInformation = nullptr;
};

} // namespace VsrClient

#endif
