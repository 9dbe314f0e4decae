// Base of every server object that emits Qt signals to remote clients.
//
// A client subscribes through QtIce::SignalEmitter::connect with its
// forwarder and the normalised signature of a signal; forwardSignal()
// sends each emission of that signal to every subscribed forwarder. A
// forwarder whose delivery fails is dropped from the table, so a vanished
// client never costs the others anything, and dropForwarders() ends the
// subscriptions of a client that went without a word.
//
// Qt owns the object: its Ice reference count never deletes it. Emit
// requestDeletion() to have it removed from its adapter and deleted once
// no request is in dispatch any more.
#ifndef QTICE_QICEOBJECT_H
#define QTICE_QICEOBJECT_H

#include <QtIce/QtIce.h>

#include <Ice/Communicator.h>
#include <Ice/Identity.h>
#include <Ice/ObjectAdapter.h>
#include <Ice/OutputStream.h>

#include <QByteArray>
#include <QMultiHash>
#include <QObject>
#include <QReadWriteLock>
#include <QVariantList>

#include <memory>
#include <set>

namespace QtIce
{

// The process-wide communicator of the bridge's servant side.
void setCommunicator(const Ice::CommunicatorPtr& communicator);
Ice::CommunicatorPtr communicator();

} // namespace QtIce

class QIceObject : public QObject, public virtual QtIce::SignalEmitter
{
    Q_OBJECT

public:
    explicit QIceObject(QObject* parent = nullptr);
    ~QIceObject() override;

    void connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal, const Ice::Current& current) override;
    void disconnect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal, const Ice::Current& current) override;

    // Sends one emission to the forwarders subscribed to signal.
    void forwardSignal(const char* signal, const char* method, const QVariantList& arguments);

    // Ends, on every object of the process, the subscriptions of these
    // forwarders (as the gate admitted them); the gate is told of each.
    static void dropForwarders(const QList<QtIce::SignalForwarderPrx>& forwarders);
    // How many subscriptions the objects of the process hold together.
    static int subscriptionCount();

    static Ice::CommunicatorPtr communicator();
    static std::unique_ptr<Ice::OutputStream> createOutputStream(const Ice::CommunicatorPtr& communicator);
    static void printError(const QString& text);

    // One signal argument as a value of the meta type registered under
    // typeName ("Ice::Long" carries a LongLong, "long" a Long).
    template<class T>
    static QVariant signalArgument(const char* typeName, const T& value)
    {
        const int type = QMetaType::type(typeName);
        Q_ASSERT(type != QMetaType::UnknownType && QMetaType::sizeOf(type) == static_cast<int>(sizeof(T)));
        return QVariant(type, &value);
    }

    // A class-valued signal argument as one encapsulation holding the value
    // and its pending instances, written on the bridge's communicator. An
    // empty array when no communicator is set.
    template<class T>
    static QByteArray marshalSignalArgument(const T& value)
    {
        const Ice::CommunicatorPtr c = QtIce::communicator();
        if(!c)
        {
            return QByteArray();
        }
        Ice::OutputStream out(c);
        out.startEncapsulation();
        out.write(value);
        out.writePendingValues();
        out.endEncapsulation();
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    }

Q_SIGNALS:
    void requestDeletion(Ice::ObjectAdapterPtr adapter, Ice::Identity identity);
    void removedFromAdapter();

protected:
    void timerEvent(QTimerEvent* event) override;

private Q_SLOTS:
    void _removeFromAdapter(Ice::ObjectAdapterPtr adapter, Ice::Identity identity);

private:
    void _forwardCompleted(const Ice::AsyncResultPtr& result);
    void _dropForwarder(const QtIce::SignalForwarderPrx& forwarder, const Ice::Exception& reason);
    // Removes the subscriptions of these forwarders (compared as stored:
    // oneway) from the table; returns the removed entries.
    QList<QtIce::SignalForwarderPrx> _removeForwarders(const std::set<QtIce::SignalForwarderPrx>& forwarders);

    QReadWriteLock _lock;
    QMultiHash<QByteArray, QtIce::SignalForwarderPrx> _forwarders;
    int _deletionTimer = 0;
};

typedef IceUtil::Handle<QIceObject> QIceObjectPtr;

#endif
