/*
 * Caches the hierarchical sets by id. load() asks for the whole list, and once that is answered
 * _answered() connects the push signals and emits loaded(). From then on an added or changed set
 * is requested singly by _fetch(), while a removal edits the cache at once. The counters in pushes
 * let _fetch() recognise answers that a later push has overtaken.
 */
#include <libvsrclient/HSetManager.h>

#include <QtIce/QIceCallFailureLogger.h>
#include <korrin/proxies_hsetmanager.h>

#include <QHash>

namespace VsrClient
{

class HSetManagerPrivate
{
public:
    virtual ~HSetManagerPrivate() = default;

    QSharedPointer<Korrin::ProxyHSetManager> hSetManager;
    QHash<qlonglong, Korrin::HierarchicalSet> sets;
    // Answers that load() still waits for; _answered() counts them down and completes loading at
    // zero.
    int pending = 0;
    // Pushes received per set id: only the answer to the fetch of the
    // latest push is kept, so that a late answer cannot undo what a later
    // push did.
    QHash<qlonglong, quint64> pushes;
};

HSetManager::HSetManager(QObject* parent) :
    QObject(parent),
    d(new HSetManagerPrivate)
{
}

HSetManager::~HSetManager()
{
    delete d;
}

void HSetManager::load(const QSharedPointer<Korrin::ProxyHSetManager>& hSetManager)
{
    d->hSetManager = hSetManager;
    d->pending = 1;
    if(!d->hSetManager)
    {
        // Without a proxy loading still completes, with an empty cache. loaded() is then emitted
        // before load() returns, so receivers must be connected beforehand.
        _answered();
        return;
    }
    d->hSetManager->begin_getHSets(
        this, [this](Korrin::HierarchicalSetList list) { _loadGetHSetsSlot(list); },
        [this](QSharedPointer<Ice::Exception> exception) {
            // Counted as answered: the session waits for loaded().
            QIceCallFailureLogger("getHSets", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answered();
        });
}

Korrin::HierarchicalSet HSetManager::hSet(qlonglong id) const
{
    const auto it = d->sets.constFind(id);
    if(it != d->sets.constEnd())
    {
        return it.value();
    }
    Korrin::HierarchicalSet unknown;
    unknown.id = -1;
    unknown.rank = UnknownRank;
    return unknown;
}

void HSetManager::_loadGetHSetsSlot(Korrin::HierarchicalSetList list)
{
    for(const Korrin::HierarchicalSet& set : qAsConst(list))
    {
        d->sets.insert(set.id, set);
    }
    _answered();
}

void HSetManager::_hSetAddedSlot(Ice::Long hSetId)
{
    _fetch(hSetId);
}

void HSetManager::_hSetChangedSlot(Ice::Long hSetId)
{
    _fetch(hSetId);
}

void HSetManager::_hSetRemovedSlot(Ice::Long hSetId)
{
    // A removal counts as a push too; otherwise the answer to an earlier fetch could put the
    // removed set back.
    ++d->pushes[hSetId];
    d->sets.remove(hSetId);
}

void HSetManager::_fetch(Ice::Long hSetId)
{
    // Two quick changes of one set get the numbers 1 and 2. When answer 1 arrives the counter
    // already stands at 2, so it is dropped, in whichever order the answers come.
    const quint64 push = ++d->pushes[hSetId];
    d->hSetManager->begin_getHSet(hSetId, this, [this, hSetId, push](Korrin::HierarchicalSet set) {
        if(d->pushes.value(hSetId) != push)
        {
            return;
        }
        // The server answers id -1 for a set it no longer has.
        if(set.id == -1)
        {
            // Removed by the requested id, because set.id is -1 here.
            d->sets.remove(hSetId);
            return;
        }
        d->sets.insert(set.id, set);
    });
}

void HSetManager::_answered()
{
    if(d->pending <= 0)
    {
        return;
    }
    if(--d->pending == 0)
    {
        Korrin::ProxyHSetManager* sets = d->hSetManager.data();
        // Connected only after the list is in, so that the list cannot overwrite a set refreshed
        // by a push. This also happens after a failed request, and the cache then fills from
        // pushes.
        if(sets)
        {
            connect(sets, &Korrin::ProxyHSetManager::hSetAdded, this, &HSetManager::_hSetAddedSlot);
            connect(sets, &Korrin::ProxyHSetManager::hSetChanged, this, &HSetManager::_hSetChangedSlot);
            connect(sets, &Korrin::ProxyHSetManager::hSetRemoved, this, &HSetManager::_hSetRemovedSlot);
        }
        Q_EMIT loaded();
    }
}

} // namespace VsrClient
