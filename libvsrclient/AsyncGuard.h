#ifndef LIBVSRCLIENT_ASYNCGUARD_H
#define LIBVSRCLIENT_ASYNCGUARD_H

#include <libvsrclient/ObjectLifetimeGuardian.h>

#include <memory>
#include <utility>

namespace VsrClient
{

// Wraps the success callable of an asynchronous call so that an answer
// arriving after the asking object was destroyed is dropped instead of
// touching it:
//
//     proxy->begin_getProperties(data, this,
//         AsyncGuard(this, [this](const Vsr::EntryPropertiesPtr& p) { ... }));
//
// Copies share one guardian, deleted with the last copy. The watched object
// and the delivery of answers must share one thread (the GUI thread).
template <typename F>
class AsyncGuard
{
public:
    AsyncGuard(QObject* watched, F f)
        : m_guardian(makeGuardian(watched))
        , m_f(std::move(f))
    {
    }

    template <typename... Args>
    void operator()(Args&&... args)
    {
        if (m_guardian && m_guardian->alive)
            m_f(std::forward<Args>(args)...);
    }

    template <typename... Args>
    void operator()(Args&&... args) const
    {
        if (m_guardian && m_guardian->alive)
            m_f(std::forward<Args>(args)...);
    }

private:
    static std::shared_ptr<ObjectLifetimeGuardian> makeGuardian(QObject* watched)
    {
        auto* guardian = new ObjectLifetimeGuardian;
        if (watched)
            QObject::connect(watched, &QObject::destroyed, guardian,
                             [guardian] { guardian->alive = false; });
        return std::shared_ptr<ObjectLifetimeGuardian>(guardian);
    }

    std::shared_ptr<ObjectLifetimeGuardian> m_guardian;
    F m_f;
};

} // namespace VsrClient

#endif
