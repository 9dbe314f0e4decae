// The test control's servant: fires push signals of the platform's objects
// and scripts the next calls of their operations through the platform's
// CallControl.
#pragma once

#include <localmaster/control/control.h>

#include <Ice/ObjectAdapter.h>

namespace LocalMaster
{

class CallControl;

class ControlI : public LocalMasterControl::Control
{
public:
    /// adapter holds the platform objects whose signals fireSignal() emits.
    ControlI(const Ice::ObjectAdapterPtr& adapter, CallControl* callControl);

    void fireSignal(const std::string& identity, const std::string& signal,
                    const LocalMasterControl::VariantList& arguments, const Ice::Current& current) override;
    void scriptResult(const std::string& identity, const std::string& operation,
                      const LocalMasterControl::Bytes& result, const Ice::Current& current) override;
    void scriptException(const std::string& identity, const std::string& operation, const std::string& exceptionId,
                         const std::string& message, const Ice::Current& current) override;
    void scriptDelay(const std::string& identity, const std::string& operation, Ice::Int delayMs,
                     const Ice::Current& current) override;
    void clearScripts(const Ice::Current& current) override;
    LocalMasterControl::CallRecordList calls(const Ice::Current& current) override;
    void clearCalls(const Ice::Current& current) override;
    Ice::Int subscriptionCount(const Ice::Current& current) override;

private:
    Ice::ObjectAdapterPtr _adapter;
    CallControl* _callControl;
};

} // namespace LocalMaster
