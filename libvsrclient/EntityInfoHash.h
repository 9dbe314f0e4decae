// The table of the loaded entity information objects by entity id, read by
// the GUI's entity-information view; the topology manager fills it.
#ifndef VSRCLIENT_ENTITYINFOHASH_H
#define VSRCLIENT_ENTITYINFOHASH_H

#include <QHash>
#include <QObject>

namespace VsrClient
{

class EntityInfo;

class EntityInfoHashPrivate
{
public:
    virtual ~EntityInfoHashPrivate() = default;

    QHash<qlonglong, EntityInfo*> entityInfos;
};

class EntityInfoHash : public QObject
{
    Q_OBJECT

public:
    explicit EntityInfoHash(QObject* parent);
    // Deletes the objects it still holds.
    ~EntityInfoHash() override;

    EntityInfo* entityInfo(qlonglong entityId) const;
    bool contains(qlonglong entityId) const;

    // Adds a loaded object under its entity id; a second one for the same
    // id is refused with a warning (and not deleted).
    void _addEntityInfo(EntityInfo* entityInfo);
    // Removes the id (the object is not deleted).
    void _removeEntityInfo(qlonglong entityId);

Q_SIGNALS:
    void loaded();
    void entityInfoRemoved(qlonglong entityId);

private:
    EntityInfoHashPrivate* d;
};

} // namespace VsrClient

#endif
