#ifndef VSRCLIENT_ENTRYFACTORY_H
#define VSRCLIENT_ENTRYFACTORY_H

#include <common/entries.h>

#include <QObject>

namespace VsrClient
{

class EntityEntry;

// Turns an entity entry received from the platform into the client entry
// object of its kind, with the lock state the session's entity catalog
// holds for it.
class EntryFactory : public QObject
{
    Q_OBJECT

public:
    // A new entry of the class registered for the Slice type of data (a
    // plain EntityEntry for a type without one), child of parent. Throws
    // IceUtil::NullHandleException for null data.
    static EntityEntry* createEntry(const Vsr::EntityEntryPtr& data, QObject* parent);

private:
    EntryFactory() = delete;
};

} // namespace VsrClient

#endif // VSRCLIENT_ENTRYFACTORY_H
