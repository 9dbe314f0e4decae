#ifndef LIBVSRCLIENT_OBJECTLIFETIMEGUARDIAN_H
#define LIBVSRCLIENT_OBJECTLIFETIMEGUARDIAN_H

#include <QObject>

namespace VsrClient
{

// Remembers whether one watched object still exists. It has no parent; an
// AsyncGuard owns it and clears `alive` when the watched object emits
// destroyed(). Used in the GUI thread only, so the flag needs no lock.
class ObjectLifetimeGuardian : public QObject
{
    Q_OBJECT

public:
    ObjectLifetimeGuardian() = default;

    bool alive = true;
};

} // namespace VsrClient

#endif
