/*
 * Holds the ladder in two containers that must agree: hSets by id, and rankIndex from rank to id.
 * Adding and updating shift the neighbours in memory, write the requested set to the subclass's
 * store, and write the shifted ones last; removing deletes from the store first and then closes
 * the gap. The list moved carries the shifted ids through these steps in the order they moved,
 * which is what lets a failure be undone. "Decrease" means a lower place, so the rank number grows
 * by 1; "increase" makes it shrink by 1.
 */
#include "HSetStorage.h"

#include "LogCategories.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace Korrin
{

using Server::lcKorrinAcl;

// The lock is not recursive: a thread holding it for writing must not enter a public method again.
// The cache steps therefore take no lock, and overrides and directly connected slots must stay off
// the public methods.
HSetStorage::HSetStorage(QObject* parent) : QObject(parent), lock(QReadWriteLock::NonRecursive) {}

void HSetStorage::_init()
{
    QWriteLocker locker(&lock);
    if (!_loadHSets()) {
        qFatal("%s", qPrintable(tr("Failed to initialize Hierarchical sets from database.")));
    }
    if (hSets.isEmpty()) {
        qFatal("%s", qPrintable(tr("Could not read any Hierarchical set from database.")));
    }
}

// ---- lookups ----

bool HSetStorage::hasHSet(qlonglong id)
{
    QReadLocker locker(&lock);
    return hSets.contains(id);
}

HierarchicalSet HSetStorage::getHSet(qlonglong id)
{
    QReadLocker locker(&lock);
    return hSets.value(id, HierarchicalSet());
}

HierarchicalSetList HSetStorage::getHSets()
{
    QReadLocker locker(&lock);
    // Hash order, not ladder order; callers that need the order sort by rank.
    return hSets.values();
}

// QMap sorts by key, so the first entry has the lowest rank number, the top of the ladder. An
// empty ladder gives -1.
qlonglong HSetStorage::getFirstRankedHSetId()
{
    QReadLocker locker(&lock);
    return rankIndex.isEmpty() ? -1 : rankIndex.first();
}

qlonglong HSetStorage::getLastRankedHSetId()
{
    QReadLocker locker(&lock);
    return rankIndex.isEmpty() ? -1 : rankIndex.last();
}

// ---- cache steps ----

bool HSetStorage::_insertHSet(const HierarchicalSet& hSet)
{
    // The checks for id, duplicate and rank all come before the first insert, so a refused set
    // leaves both containers as they were.
    if (hSet.id == -1) {
        qCWarning(lcKorrinAcl).noquote() << tr("Trying to insert invalid Hierarchical set with name '%1'").arg(hSet.name);
        return false;
    }
    if (hSets.contains(hSet.id)) {
        qCWarning(lcKorrinAcl).noquote() << tr("Duplicate Hierarchical set found for Id '%1'").arg(hSet.id);
        return false;
    }
    if (rankIndex.contains(hSet.rank)) {
        qCWarning(lcKorrinAcl).noquote()
            << tr("Trying to insert Hierarchical set with name '%1' at rank '%2' which is already used.")
                   .arg(hSet.name)
                   .arg(hSet.rank);
        return false;
    }
    hSets.insert(hSet.id, hSet);
    rankIndex.insert(hSet.rank, hSet.id);
    return true;
}

// Changes memory only; the store follows in _writeMoves(). The new rank must be free, because
// inserting into the index replaces whatever id stands there.
bool HSetStorage::_updateHSetRank(qlonglong id, qlonglong rank)
{
    auto it = hSets.find(id);
    if (it == hSets.end()) {
        qCWarning(lcKorrinAcl).noquote() << tr("Trying to update unknow Hierarchical set with Id '%1'").arg(id);
        return false;
    }
    // An updated set has already left the index; never drop another set's entry.
    if (rankIndex.value(it->rank, -1) == id) {
        rankIndex.remove(it->rank);
    }
    it->rank = rank;
    rankIndex.insert(rank, id);
    return true;
}

// Moves a set one place down, first pushing whoever holds the next rank, until a free rank ends
// the recursion. With sets at 1, 2 and 4, starting at 1 sends 2 to 3 and then 1 to 2; 4 stays. So
// moved lists the deepest set first.
bool HSetStorage::_decreaseHSetRank(qlonglong id, QList<qlonglong>& moved, qlonglong bound)
{
    const auto it = hSets.constFind(id);
    if (it == hSets.constEnd()) {
        return false;
    }
    const qlonglong target = it->rank + 1;
    if (bound != -1 && bound < target) {
        return true;
    }
    const auto occupant = rankIndex.constFind(target);
    if (occupant != rankIndex.constEnd() && occupant.value() != id) {
        // No bound is passed on, since the first gap ends the run. In a move by updateHSet() the
        // old rank has been freed, so the run gets no further than that.
        if (!_decreaseHSetRank(occupant.value(), moved)) {
            qCWarning(lcKorrinAcl).noquote() << tr("Could not decrease rank for Hierarchical set with Id '%1'").arg(id);
            return false;
        }
    }
    if (!_updateHSetRank(id, target)) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not decrease rank for Hierarchical set with Id '%1'").arg(id);
        return false;
    }
    moved.append(id);
    return true;
}

bool HSetStorage::_decreaseHsetRankRange(qlonglong from, qlonglong to, QList<qlonglong>& moved)
{
    moved.clear();
    const auto start = rankIndex.constFind(from);
    // Nobody at the first rank means it is free already and nothing has to shift.
    if (rankIndex.isEmpty() || start == rankIndex.constEnd()) {
        return true;
    }
    if (_decreaseHSetRank(start.value(), moved, to)) {
        return true;
    }
    if (!_revertHSetRankDecrease(moved)) {
        qCCritical(lcKorrinAcl).noquote() << tr("Could not revert Hierarchical set rank decrease operation.");
    }
    return false;
}

bool HSetStorage::_decreaseHsetRankRange(qlonglong from, QList<qlonglong>& moved)
{
    return _decreaseHsetRankRange(from, -1, moved);
}

// Moves a set one place up into a free rank, then goes on with the set right behind it. With rank
// 1 free and sets at 2, 3 and 5, 2 goes to 1 and 3 to 2; the gap at 4 ends the run and 5 stays.
bool HSetStorage::_increaseHSetRank(qlonglong id, QList<qlonglong>& moved, qlonglong bound)
{
    const auto it = hSets.constFind(id);
    if (it == hSets.constEnd()) {
        return false;
    }
    const qlonglong former = it->rank;
    const qlonglong target = former - 1;
    if (bound != -1 && bound < target) {
        return true;
    }
    if (target < 0) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not increase rank of first ranked Hierarchical set");
        return false;
    }
    const auto occupant = rankIndex.constFind(target);
    if (occupant != rankIndex.constEnd() && occupant.value() != id) {
        qCWarning(lcKorrinAcl).noquote()
            << tr("Could not increase rank for Hierarchical set with Id '%1'. Target rank '%2' is already used.")
                   .arg(id)
                   .arg(target);
        return false;
    }
    if (!_updateHSetRank(id, target)) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not increase rank for hierarchical set with Id '%1'").arg(id);
        return false;
    }
    moved.append(id);

    const qlonglong next = former + 1;
    const auto follower = rankIndex.constFind(next);
    // The bound is inclusive: with bound 3 the set at 3 still moves and one at 4 does not.
    if (follower == rankIndex.constEnd() || (bound != -1 && next > bound)) {
        return true;
    }
    return _increaseHSetRank(follower.value(), moved, bound);
}

bool HSetStorage::_increaseHSetRankRange(qlonglong from, qlonglong to, QList<qlonglong>& moved)
{
    moved.clear();
    const auto start = rankIndex.constFind(from);
    // Rank 0 is the top, so a run starting there has nowhere to go.
    if (from <= 0 || rankIndex.isEmpty() || start == rankIndex.constEnd()) {
        return true;
    }
    if (_increaseHSetRank(start.value(), moved, to)) {
        return true;
    }
    if (!_revertHSetRankIncrease(moved)) {
        qCCritical(lcKorrinAcl).noquote() << tr("Could not revert Hierarchical set rank increase operation");
    }
    return false;
}

bool HSetStorage::_increaseHSetRankRange(qlonglong from, QList<qlonglong>& moved)
{
    return _increaseHSetRankRange(from, -1, moved);
}

bool HSetStorage::_revertHSetRankDecrease(QList<qlonglong>& moved)
{
    bool ok = true;
    // Backwards, so that each set returns to a rank just vacated. If 2 went to 3 and then 1 to 2,
    // the latter goes back to 1 first, which frees 2 for the other.
    for (int i = moved.size() - 1; i >= 0; --i) {
        const auto it = hSets.constFind(moved.at(i));
        if (it == hSets.constEnd() || !_updateHSetRank(moved.at(i), it->rank - 1)) {
            ok = false;
        }
    }
    moved.clear();
    return ok;
}

bool HSetStorage::_revertHSetRankIncrease(QList<qlonglong>& moved)
{
    bool ok = true;
    for (int i = moved.size() - 1; i >= 0; --i) {
        const auto it = hSets.constFind(moved.at(i));
        if (it == hSets.constEnd() || !_updateHSetRank(moved.at(i), it->rank + 1)) {
            ok = false;
        }
    }
    moved.clear();
    return ok;
}

// The cached sets already carry their new ranks, so what is stored here is the final state.
void HSetStorage::_writeMoves(const QList<qlonglong>& moved)
{
    for (qlonglong id : moved) {
        _updateHSet(hSets.value(id));
        emit hSetChanged(id);
    }
}

// ---- changes ----

qlonglong HSetStorage::addHSet(qlonglong rank, const QString& name, const QString& description)
{
    // Rank 0 is the top of the ladder: a negative rank would outrank it.
    if (rank < 0) {
        qCWarning(lcKorrinAcl).noquote()
            << tr("Trying to add Hierarchical set with name '%1' at invalid rank '%2'.").arg(name).arg(rank);
        return -1;
    }
    QWriteLocker locker(&lock);
    QList<qlonglong> moved;
    if (!_decreaseHsetRankRange(rank, moved)) {
        return -1;
    }

    HierarchicalSet hSet;
    // The store gets the new set while the set pushed off this rank is still stored with its old
    // one, so a subclass must accept two rows of equal rank until _writeMoves() is through.
    hSet.id = _addHSet(rank, name, description);
    hSet.rank = rank;
    hSet.name = name;
    hSet.description = description;
    if (hSet.id == -1 || !_insertHSet(hSet)) {
        // The store took the set but the cache refused it: the row is taken out again so that both
        // agree.
        if (hSet.id != -1) {
            _removeHSet(hSet.id);
        }
        if (!moved.isEmpty() && !_revertHSetRankDecrease(moved)) {
            qCCritical(lcKorrinAcl).noquote() << tr("Could not revert Hierarchical set rank decrease operation.");
        }
        return -1;
    }

    emit hSetAdded(hSet.id);
    _writeMoves(moved);
    return hSet.id;
}

bool HSetStorage::removeHSet(qlonglong id)
{
    QWriteLocker locker(&lock);
    // _init() ends the process when the ladder is empty, so the last set has to stay.
    if (hSets.size() == 1) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not remove last Hierarchical set");
        return false;
    }
    const auto it = hSets.constFind(id);
    if (it == hSets.constEnd()) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not locate Hierarchical set with Id '%1'").arg(id);
        return false;
    }
    // Copied now, because the iterator is not valid once the set is removed.
    const qlonglong rank = it->rank;
    if (!_removeHSet(id)) {
        return false;
    }
    hSets.remove(id);
    rankIndex.remove(rank);

    QList<qlonglong> moved;
    // Closes the gap up to the next one: removing rank 1 from 0, 1, 2 and 4 brings 2 to 1 and
    // leaves 4.
    if (!_increaseHSetRankRange(rank + 1, moved)) {
        return false;
    }
    emit hSetRemoved(id);
    _writeMoves(moved);
    return true;
}

bool HSetStorage::updateHSet(const HierarchicalSet& hSet)
{
    QWriteLocker locker(&lock);
    const auto it = hSets.constFind(hSet.id);
    if (it == hSets.constEnd()) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not locate Hierarchical set with Id '%1'").arg(hSet.id);
        return false;
    }
    if (hSet.rank < 0) {
        qCWarning(lcKorrinAcl).noquote() << tr("Trying to set invalid rank to Hierarchical set with Id '%1'.").arg(hSet.id);
        return false;
    }

    const qlonglong oldRank = it->rank;
    const qlonglong newRank = hSet.rank;
    QList<qlonglong> moved;
    bool pulledUp = false;
    if (newRank != oldRank) {
        // Frees the old rank so that the run can shift into it. The set's entry in hSets keeps the
        // old rank until the store has accepted the change.
        rankIndex.remove(oldRank);
        // True for a move down the ladder, where the sets passed over are pulled up. With ranks 0
        // to 3, moving 1 to 3 brings 2 to 1 and 3 to 2; moving 3 to 1 pushes 2 to 3 and 1 to 2.
        pulledUp = newRank > oldRank;
        const bool shifted = pulledUp ? _increaseHSetRankRange(oldRank + 1, newRank, moved)
                                      : _decreaseHsetRankRange(newRank, oldRank, moved);
        // A gap in the run can leave the new rank held by another set; two
        // sets never share a rank, so such a move is refused.
        const bool occupied = shifted && rankIndex.contains(newRank);
        if (!shifted || occupied) {
            // Only this case needs undoing here: a failed shift has already reverted itself and
            // emptied moved.
            if (occupied) {
                qCWarning(lcKorrinAcl).noquote()
                    << tr("Could not move Hierarchical set with Id '%1' to rank '%2' which is already used.")
                           .arg(hSet.id)
                           .arg(newRank);
                const bool reverted = pulledUp ? _revertHSetRankIncrease(moved) : _revertHSetRankDecrease(moved);
                if (!reverted) {
                    qCCritical(lcKorrinAcl).noquote() << tr("Could not revert Hierarchical set rank update operation.");
                }
            }
            rankIndex.insert(oldRank, hSet.id);
            return false;
        }
    }

    if (!_updateHSet(hSet)) {
        const bool reverted = pulledUp ? _revertHSetRankIncrease(moved) : _revertHSetRankDecrease(moved);
        if (!reverted) {
            qCCritical(lcKorrinAcl).noquote() << tr("Could not revert Hierarchical set rank update operation.");
        }
        // Goes in after the neighbours are back, when the old rank is free again.
        rankIndex.insert(oldRank, hSet.id);
        return false;
    }

    // Replaces the whole cached set, name and description included, and only now that the store
    // has it.
    hSets.insert(hSet.id, hSet);
    rankIndex.insert(newRank, hSet.id);
    emit hSetChanged(hSet.id);
    _writeMoves(moved);
    return true;
}

} // namespace Korrin
