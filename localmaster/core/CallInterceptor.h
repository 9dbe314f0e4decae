// Stands in front of each platform servant on the adapter: records the call
// and carries out what the test control scripted for it (a delay, an
// exception, or a result answered without the servant).
#pragma once

#include <Ice/DispatchInterceptor.h>
#include <Ice/Object.h>

namespace LocalMaster
{

class Platform;

class CallInterceptor : public Ice::DispatchInterceptor
{
public:
    CallInterceptor(Platform* platform, const Ice::ObjectPtr& servant);

    bool dispatch(Ice::Request& request) override;

    Ice::ObjectPtr servant() const;

private:
    Platform* _platform;
    Ice::ObjectPtr _servant;
};

typedef IceUtil::Handle<CallInterceptor> CallInterceptorPtr;

} // namespace LocalMaster
