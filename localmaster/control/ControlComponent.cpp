#include <localmaster/control/ControlComponent.h>

#include <localmaster/control/ControlI.h>
#include <localmaster/core/Platform.h>

#include <Ice/Communicator.h>
#include <Ice/Initialize.h>
#include <Ice/Endpoint.h>
#include <Ice/Proxy.h>
#include <IceUtil/UUID.h>

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcControl, "localmaster.control")

namespace LocalMaster
{

namespace
{

const char* const AdapterName = "Control";
const char* const ObjectName = "control";
const char* const DefaultEndpoints = "tcp -h 127.0.0.1 -p 0";

// The host an endpoint listens on, looking through transports layered on
// an IP one (ws over tcp...); false when it has none.
bool endpointHost(const Ice::EndpointPtr& endpoint, std::string* host)
{
    for (Ice::EndpointInfoPtr info = endpoint->getInfo(); info; info = info->underlying) {
        if (Ice::IPEndpointInfoPtr ip = Ice::IPEndpointInfoPtr::dynamicCast(info)) {
            *host = ip->host;
            return true;
        }
    }
    return false;
}

// Empty when every endpoint listens on a loopback address; what is wrong
// otherwise (including endpoints that do not parse).
QString nonLoopback(const Ice::CommunicatorPtr& communicator, const std::string& endpoints)
{
    Ice::EndpointSeq parsed;
    try {
        parsed = communicator->stringToProxy(std::string(ObjectName) + ":" + endpoints)->ice_getEndpoints();
    } catch (const Ice::Exception& e) {
        return QStringLiteral("endpoints \"%1\" do not parse: %2")
            .arg(QString::fromStdString(endpoints), QString::fromLocal8Bit(e.what()));
    }
    if (parsed.empty()) {
        return QStringLiteral("no endpoint given");
    }
    for (const Ice::EndpointPtr& endpoint : parsed) {
        std::string host;
        if (!endpointHost(endpoint, &host) || !QHostAddress(QString::fromStdString(host)).isLoopback()) {
            return QStringLiteral("endpoint \"%1\" is not on a loopback address")
                .arg(QString::fromStdString(endpoint->toString()));
        }
    }
    return QString();
}

bool writeProxyFile(const QString& path, const QString& proxy)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = proxy.toUtf8() + '\n';
    return file.write(text) == text.size() && file.flush();
}

} // namespace

bool ControlComponent::install(Platform& platform, QSettings& settings)
{
    if (!settings.value(QStringLiteral("control"), false).toBool()) {
        return true;
    }
    const Ice::CommunicatorPtr communicator = platform.communicator();
    const std::string endpoints =
        settings.value(QStringLiteral("controlEndpoints"), QLatin1String(DefaultEndpoints)).toString().toStdString();
    // Calls that do not come through the router count as the platform's
    // own: the control must never be reachable from another host.
    const QString problem = nonLoopback(communicator, endpoints);
    if (!problem.isEmpty()) {
        qCCritical(lcControl).noquote() << QStringLiteral("the test control is not started: %1").arg(problem);
        return false;
    }

    Ice::ObjectAdapterPtr adapter;
    Ice::ObjectPrx proxy;
    try {
        adapter = communicator->createObjectAdapterWithEndpoints(AdapterName, endpoints);
        // A random identity: only whoever reads the proxy file (the owner of
        // the master's files) reaches the control, whatever path leads to
        // its port.
        Ice::Identity identity;
        identity.name = ObjectName;
        identity.category = IceUtil::generateUUID();
        proxy = adapter->add(new ControlI(platform.adapter(), platform.callControl()), identity);
        // The bound endpoints: a port 0 asked for becomes the real one.
        proxy = proxy->ice_endpoints(adapter->getEndpoints());
        adapter->activate();
    } catch (const Ice::Exception& e) {
        qCCritical(lcControl) << "the test control is not started:" << e.what();
        if (adapter) {
            adapter->destroy();
        }
        return false;
    }

    // Requests stop before the platform that they use goes: the master
    // deletes the platform after its own adapters.
    QObject* owner = platform.parent() ? platform.parent() : &platform;
    QObject::connect(owner, &QObject::destroyed, [adapter]() {
        try {
            adapter->destroy();
        } catch (const Ice::Exception&) {
            // The communicator is gone already, and the adapter with it.
        }
    });

    const QString proxyText = QString::fromStdString(communicator->proxyToString(proxy));
    const QString proxyFile = settings.value(QStringLiteral("controlProxyFile")).toString();
    if (!proxyFile.isEmpty() && !writeProxyFile(proxyFile, proxyText)) {
        qCCritical(lcControl).noquote() << QStringLiteral("cannot write the control's proxy to %1").arg(proxyFile);
        adapter->destroy();
        return false;
    }
    // The proxy names the secret identity: the log gets the endpoints only.
    qCInfo(lcControl).noquote() << QStringLiteral("test control on %1")
                                       .arg(QString::fromStdString(adapter->getEndpoints().front()->toString()));
    return true;
}

} // namespace LocalMaster
