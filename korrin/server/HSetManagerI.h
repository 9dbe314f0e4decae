#pragma once

#include <korrin/qiceobj_hsetmanager.h>

#include <Ice/ObjectAdapter.h>

namespace Korrin
{

class HSetStorage;

/// Serves the hierarchical sets from their storage and pushes each change
/// to subscribed clients. Reading is open to every caller; changing the
/// ladder is reserved to callers that hold every right on every target.
class HSetManagerI : public _Korrin_HSetManager
{
    Q_OBJECT

public:
    HSetManagerI(HSetStorage* storage, const Ice::ObjectAdapterPtr& adapter);
    ~HSetManagerI() override;

    Ice::Long addHSet(Ice::Long rank, const QString& name, const QString& description,
                      const Ice::Current& current) override;
    bool updateHSet(const HierarchicalSet& hSet, const Ice::Current& current) override;
    bool removeHSet(Ice::Long id, const Ice::Current& current) override;
    HierarchicalSet getHSet(Ice::Long id, const Ice::Current& current = Ice::Current()) override;
    HierarchicalSetList getHSets(const Ice::Current& current = Ice::Current()) override;

    HSetManagerPrx proxy() const;
    Ice::Long getLastRankedHSetId();
    Ice::Long getFirstRankedHSetId();
    LongList getHSetIds();

private slots:
    void _hSetAddedSlot(qlonglong hSetId);
    void _hSetChangedSlot(qlonglong hSetId);
    void _hSetRemovedSlot(qlonglong hSetId);

private:
    bool _mayChange(const Ice::Current& current, const char* operation) const;

    HSetStorage* _storage;
    Ice::ObjectAdapterPtr _adapter;
    Ice::Identity _identity;
};

} // namespace Korrin
