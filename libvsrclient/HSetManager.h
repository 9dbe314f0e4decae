// The client's copy of the platform's hierarchical sets: the ranked sets to
// which users, groups and catalog items belong through their set id.
//
// The session creates it when the hierarchical-set proxy arrives and calls
// load() once; loaded() follows the answer (a failed request counts as
// answered, leaving the cache empty). Afterwards a set that the server
// announces as added or changed is fetched again, a removed one dropped.
#ifndef VSRCLIENT_HSETMANAGER_H
#define VSRCLIENT_HSETMANAGER_H

#include <korrin/hsetmanager.h>

#include <QObject>
#include <QSharedPointer>

namespace Korrin
{
class ProxyHSetManager;
} // namespace Korrin

namespace VsrClient
{

class HSetManagerPrivate;

class HSetManager : public QObject
{
    Q_OBJECT

public:
    // Rank of the unknown set: 0xFFFFFFFF held in the 64-bit rank, so that
    // any known set ranks above it.
    static constexpr qlonglong UnknownRank = 4294967295LL;

    explicit HSetManager(QObject* parent = nullptr);
    ~HSetManager() override;

    void load(const QSharedPointer<Korrin::ProxyHSetManager>& hSetManager);

    // A copy of the cached set; for an id that is not cached the unknown
    // set: id -1, rank UnknownRank, empty name and description.
    Korrin::HierarchicalSet hSet(qlonglong id) const;

Q_SIGNALS:
    void loaded();

protected Q_SLOTS:
    void _loadGetHSetsSlot(Korrin::HierarchicalSetList list);
    void _hSetAddedSlot(Ice::Long hSetId);
    void _hSetChangedSlot(Ice::Long hSetId);
    void _hSetRemovedSlot(Ice::Long hSetId);

private:
    void _answered();
    void _fetch(Ice::Long hSetId);

    HSetManagerPrivate* d;
};

} // namespace VsrClient

#endif
