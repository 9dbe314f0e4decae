#pragma once

#include <korrin/hsetmanager.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>

namespace Korrin
{

/// The ladder of hierarchical sets, in memory: ranks are unique (gaps
/// allowed), 0 is the top. Adding, moving or removing a set shifts the run
/// of sets that follows it; every change is written through to the backing
/// store of the subclass and announced by a signal.
class HSetStorage : public QObject
{
    Q_OBJECT

public:
    explicit HSetStorage(QObject* parent = nullptr);

    /// Loads the sets; a store that cannot be read or holds no set ends the
    /// process.
    void _init();

    bool hasHSet(qlonglong id);
    /// The set; id -1 when there is none with that id.
    HierarchicalSet getHSet(qlonglong id);
    HierarchicalSetList getHSets();
    qlonglong getFirstRankedHSetId();
    qlonglong getLastRankedHSetId();

    qlonglong addHSet(qlonglong rank, const QString& name, const QString& description);
    bool updateHSet(const HierarchicalSet& hSet);
    bool removeHSet(qlonglong id);

signals:
    void hSetAdded(qlonglong hSetId);
    void hSetChanged(qlonglong hSetId);
    void hSetRemoved(qlonglong hSetId);

protected:
    virtual bool _loadHSets() = 0;
    virtual qlonglong _addHSet(qlonglong rank, const QString& name, const QString& description) = 0;
    virtual bool _updateHSet(const HierarchicalSet& hSet) = 0;
    virtual bool _removeHSet(qlonglong id) = 0;

    // Called with the write lock held.
    bool _insertHSet(const HierarchicalSet& hSet);
    bool _updateHSetRank(qlonglong id, qlonglong rank);
    bool _decreaseHSetRank(qlonglong id, QList<qlonglong>& moved, qlonglong bound = -1);
    bool _decreaseHsetRankRange(qlonglong from, qlonglong to, QList<qlonglong>& moved);
    bool _decreaseHsetRankRange(qlonglong from, QList<qlonglong>& moved);
    bool _increaseHSetRank(qlonglong id, QList<qlonglong>& moved, qlonglong bound = -1);
    bool _increaseHSetRankRange(qlonglong from, qlonglong to, QList<qlonglong>& moved);
    bool _increaseHSetRankRange(qlonglong from, QList<qlonglong>& moved);
    bool _revertHSetRankDecrease(QList<qlonglong>& moved);
    bool _revertHSetRankIncrease(QList<qlonglong>& moved);

private:
    void _writeMoves(const QList<qlonglong>& moved);

    QReadWriteLock lock;
    QHash<qlonglong, HierarchicalSet> hSets;
    QMap<qlonglong, qlonglong> rankIndex;
};

} // namespace Korrin
