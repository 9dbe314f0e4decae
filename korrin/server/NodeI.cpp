/*
 * Runs one node daemon's side of the link to the master. The constructor opens two adapters and
 * serves the same object on both, the second for the master's pings alone; connectToMaster() then
 * registers the node and subscribes to the master's flag changes. _master is set while the node is
 * registered: it locks the key and the descriptive fields, and tells _shutdown() to sign off.
 * Destruction ends the subscription, signs off and destroys the communicator before the probe
 * goes, since requests are answered from the probe.
 */
#include "NodeI.h"

#include "SystemProbe.h"

#include <korrin/Instance.h>
#include <korrin/Logging.h>
#include <korrin/LoggerI.h>
#include <korrin/proxies_master.h>

#include <QtIce/QIceObject.h>

#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QSettings>

namespace Korrin
{

namespace
{

NodeI* theNode = nullptr;

// The context is fixed, so each text passed in must be marked with QT_TRANSLATE_NOOP under
// "Korrin::NodeI" to be found.
QString translated(const char* text)
{
    return QCoreApplication::translate("Korrin::NodeI", text);
}

// The endpoints of the ping adapter: its own property when the
// configuration sets one, otherwise TCP on the host of the node adapter's
// first endpoint, so that the ping object listens where the node listens
// (never on every interface when the node is bound to one).
std::string pingEndpoints(const Ice::CommunicatorPtr& communicator, const Ice::ObjectAdapterPtr& nodeAdapter)
{
    const std::string configured = communicator->getProperties()->getProperty("PingAdapter.Endpoints");
    if(!configured.empty())
    {
        return configured;
    }
    const Ice::EndpointSeq endpoints = nodeAdapter->getEndpoints();
    if(!endpoints.empty())
    {
        const Ice::IPEndpointInfoPtr info = Ice::IPEndpointInfoPtr::dynamicCast(endpoints.front()->getInfo());
        if(info && !info->host.empty())
        {
            // For the host node1 this gives tcp -h "node1". With no port named, the system picks a
            // free one. The quotes keep the colons of an IPv6 host from being read as endpoint
            // separators.
            return "tcp -h \"" + info->host + "\"";
        }
    }
    return "tcp";
}

} // namespace

NodeI::NodeI() :
    _settings(nullptr),
    _capabilitiesFlags(0),
    _probe(nullptr)
{
    const Instance* framework = Instance::instance();
    const QString configFile = framework ? framework->configValue() : QString();
    _settings = new QSettings(configFile, QSettings::IniFormat, this);

    if(theNode)
    {
        qFatal("Only one node instance is allowed.");
    }

    Ice::InitializationData initData;
    initData.properties = framework ? framework->properties() : Ice::createProperties();
    const QString pingPoolSize = QStringLiteral("%1.ThreadPool.Size").arg(QStringLiteral("PingAdapter"));
    // A size of its own gives the ping adapter its own thread pool, so pings are answered even
    // while the node's other threads are busy. It is set in code and replaces a configured value.
    initData.properties->setProperty(pingPoolSize.toStdString(), "1");
    initData.logger = new LoggerI;
    _communicator = Ice::initialize(initData);
    QtIce::setCommunicator(_communicator);

    try
    {
        // The node adapter comes first, because pingEndpoints() reads its endpoints.
        _adapter = _communicator->createObjectAdapter("Node");
        _pingAdapter =
            _communicator->createObjectAdapterWithEndpoints("PingAdapter", pingEndpoints(_communicator, _adapter));

        // A new identity on each start lets the master tell this run from an earlier one with the
        // same key.
        _identity.name = Ice::generateUUID();
        _identity.category = std::string();

        _proxy = NodePrx::uncheckedCast(_adapter->add(this, _identity));
        _pingProxy = NodePrx::uncheckedCast(_pingAdapter->add(this, _identity));

        _settings->beginGroup(QStringLiteral("Korrin"));
        const QString key = _keyFromSettings();

        const VersionInfo* version = versionInfo();
        _probe = new SystemProbe(key, _adapter, configFile, version ? *version : VersionInfo());
    }
    catch(...)
    {
        // The destructor does not run for a half-built node: the adapters
        // must let go of this object before it goes.
        _communicator->destroy();
        throw;
    }

    // Set last, so a constructor that throws leaves no pointer to a dead node behind.
    theNode = this;
}

NodeI::~NodeI()
{
    _masterQtProxy.reset();
    // Must come before the probe is deleted: it signs off with the probe's key and stops the
    // adapters that still serve requests from it.
    _shutdown();
    delete _probe;
    _probe = nullptr;
    _proxy = nullptr;
    _pingProxy = nullptr;
    _master = nullptr;
    _adapter = nullptr;
    _pingAdapter = nullptr;
    _communicator = nullptr;
    if(theNode == this)
    {
        theNode = nullptr;
    }
}

QString NodeI::_keyFromSettings() const
{
    QString key;
    if(_settings->contains(QStringLiteral("Key")))
    {
        key = _settings->value(QStringLiteral("Key")).toString();
    }
    // A missing key and an empty one are treated alike: qFatal ends the process.
    if(key.isEmpty())
    {
        qFatal("The node key identifier was not found in the settings.");
    }
    return key;
}

QString NodeI::getName(const Ice::Current&)
{
    return _probe->key();
}

VersionInfo NodeI::getKorrinVersionInfo(const Ice::Current&)
{
    return _probe->versionInfo();
}

SystemInfo NodeI::getSystemInfo(const Ice::Current&)
{
    return _probe->systemInfo();
}

ServiceInfo NodeI::getServiceInfo(const Ice::Current&)
{
    return _probe->serviceInfo();
}

NodePrx NodeI::getPingNodeProxy(const Ice::Current&)
{
    return _pingProxy;
}

// Returns true only once the master has accepted the node. Failures up to and including addNode()
// are logged and give false; the calls after it lie outside the try block, so their exceptions
// reach the caller.
bool NodeI::connectToMaster()
{
    QString error;
    bool added = false;
    try
    {
        if(!_communicator)
        {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        MasterPrx master;
        Ice::ObjectPrx base = _communicator->propertyToProxy("MasterProxy");
        if(base)
        {
            // Ice uses -1 for no time limit, so a master that hangs would block the node. A limit
            // set in the configuration is kept.
            if(base->ice_getInvocationTimeout() == -1)
            {
                base = base->ice_invocationTimeout(MasterCallTimeout);
            }
            // Calls to the master carry no request context.
            base = base->ice_context(Ice::Context());
            master = MasterPrx::checkedCast(base);
        }
        _master = master;
        if(!_pingAdapter)
        {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        // Activated before addNode(), because the master starts polling the ping object soon after
        // it accepts the node.
        _pingAdapter->activate();
        // Null when MasterProxy is not configured or when the object found there is not a Master.
        if(!_master)
        {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        added = _master->addNode(_proxy, _probe->key());
    }
    catch(const Ice::ConnectionRefusedException&)
    {
        // This type derives from ConnectFailedException, so it has to be caught before it to get
        // its own message.
        error = translated(QT_TRANSLATE_NOOP("Korrin::NodeI", "Connection refused while connecting to the master"));
    }
    catch(const Ice::ConnectFailedException&)
    {
        error = translated(QT_TRANSLATE_NOOP("Korrin::NodeI", "Connection failed while connecting to the master"));
    }
    catch(const Ice::DNSException&)
    {
        error = translated(
            QT_TRANSLATE_NOOP("Korrin::NodeI", "Connection failed, DNS exception while connecting to the master"));
    }
    catch(...)
    {
        error = translated(QT_TRANSLATE_NOOP("Korrin::NodeI", "Unhandled error while connecting to the master"));
    }

    if(!error.isEmpty())
    {
        qCCritical(lcKorrinNode).noquote() << error;
        // Clearing the handle unlocks the setters again and keeps _shutdown() from signing off a
        // node that was not added.
        _master = nullptr;
        return false;
    }
    if(!added)
    {
        _master = nullptr;
        qCCritical(lcKorrinNode).noquote()
            << translated(QT_TRANSLATE_NOOP("Korrin::NodeI", "Unable to add node to master"));
        return false;
    }

    _masterQtProxy = QSharedPointer<ProxyMaster>(new ProxyMaster(_master, _adapter), deleteQIceObjectProxy);
    _capabilitiesFlags.storeRelease(_master->getCapabilitiesFlags());
    QObject::connect(_masterQtProxy.data(), &ProxyMaster::capabilitiesFlagsChanged, this,
                     &NodeI::_setCapabilitiesFlags);
    return true;
}

void NodeI::_setCapabilitiesFlags(long flags)
{
    _capabilitiesFlags.storeRelease(flags);
}

// The master files the node under the key it was given, and _shutdown() signs off with the probe's
// current key, so the key must not change in between.
bool NodeI::_refuseWhileConnected(const char* message) const
{
    if(!_master)
    {
        return false;
    }
    qCCritical(lcKorrinNode).noquote() << translated(message);
    return true;
}

void NodeI::setKey(const QString& key)
{
    if(!_refuseWhileConnected(QT_TRANSLATE_NOOP("Korrin::NodeI", "Illegal operation. Node key can not be changed when "
                                                                   "connection to master is already established.")))
    {
        _probe->setKey(key);
    }
}

void NodeI::setShortName(const QString& shortName)
{
    if(!_refuseWhileConnected(QT_TRANSLATE_NOOP("Korrin::NodeI", "Illegal operation. Node short name can not be "
                                                                   "changed when connection to master is already "
                                                                   "established.")))
    {
        _probe->setShortName(shortName);
    }
}

void NodeI::setDescription(const QString& description)
{
    if(!_refuseWhileConnected(QT_TRANSLATE_NOOP("Korrin::NodeI", "Illegal operation. Node description can not be "
                                                                   "changed when connection to master is already "
                                                                   "established.")))
    {
        _probe->setDescription(description);
    }
}

void NodeI::_shutdown()
{
    // Unsubscribe from the master's pushes while the communicator still
    // works.
    _masterQtProxy.reset();
    if(_master && _probe)
    {
        // The master may be gone already, and this runs from the destructor, so a failed sign-off
        // is dropped and the communicator is still destroyed.
        try
        {
            _master->removeNode(_proxy, _probe->key());
        }
        catch(...)
        {
        }
    }
    // The servant is Qt's (QIceObject keeps Ice's no-delete flag set), so
    // the adapters letting go of it never delete it; they must let go of it
    // (and of the probe) before either goes, whether or not a master was
    // ever reached.
    if(_communicator)
    {
        try
        {
            _communicator->destroy();
        }
        catch(...)
        {
        }
    }
}

NodeI* NodeI::instance()
{
    return theNode;
}

Ice::ObjectAdapterPtr NodeI::adapter() const
{
    return _adapter;
}

Ice::CommunicatorPtr NodeI::communicator() const
{
    return _communicator;
}

MasterPrx NodeI::master() const
{
    return _master;
}

NodePrx NodeI::proxy() const
{
    return _proxy;
}

Ice::Long NodeI::capabilitiesFlags() const
{
    // Pairs with the release store in _setCapabilitiesFlags(), which may run on another thread.
    return _capabilitiesFlags.loadAcquire();
}

QString NodeI::address() const
{
    return _probe->serviceInfo().address;
}

} // namespace Korrin
