// The local master's test control, reached directly (never through the
// router) on its own communicator: fires pushes of platform objects and
// scripts the next answer of an operation.
//
//   MasterControl control;
//   QVERIFY(control.open(framework));      // framework.setControlEnabled(true)
//   control->fireSignal(identity, "entryAdded(Ice::Long)", { MasterControl::argument(qlonglong(id)) });
//   control->scriptResult(identity, "updateEntry", control.marshalled(false));
#pragma once

#include <LoopbackFramework.h>

#include <localmaster/control/control.h>

#include <QtIce/SignalPayload.h>

#include <Ice/Ice.h>

#include <QByteArray>
#include <QDataStream>
#include <QVariant>

class MasterControl
{
public:
    MasterControl() = default;
    ~MasterControl() { close(); }

    MasterControl(const MasterControl&) = delete;
    MasterControl& operator=(const MasterControl&) = delete;

    bool open(const LoopbackFramework& framework)
    {
        close();
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.InvocationTimeout", "20000");
        _ic = Ice::initialize(init);
        _control = LocalMasterControl::ControlPrx::checkedCast(
            _ic->stringToProxy(framework.controlProxy().toStdString()));
        return _control;
    }

    void close()
    {
        _control = nullptr;
        if (_ic) {
            _ic->destroy();
            _ic = nullptr;
        }
    }

    const LocalMasterControl::ControlPrx& operator->() const { return _control; }
    const LocalMasterControl::ControlPrx& proxy() const { return _control; }

    /// The calls of operation on identity received since the last
    /// clearCalls().
    int callCount(const std::string& identity, const std::string& operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == identity && call.operation == operation)
                ++count;
        }
        return count;
    }

    /// One signal argument, as forwarded signals carry it.
    static LocalMasterControl::Bytes argument(const QVariant& value)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QtIce::SignalPayload::StreamVersion);
        out << value;
        return LocalMasterControl::Bytes(bytes.begin(), bytes.end());
    }

    /// A scripted result: the value marshalled as an operation returns it.
    template <typename T>
    LocalMasterControl::Bytes marshalled(const T& value) const
    {
        Ice::OutputStream out(_ic, Ice::Encoding_1_1);
        out.write(value);
        out.writePendingValues();
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        return LocalMasterControl::Bytes(bytes.begin(), bytes.end());
    }

private:
    Ice::CommunicatorPtr _ic;
    LocalMasterControl::ControlPrx _control;
};
