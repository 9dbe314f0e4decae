// The entries of a catalog by UUID, kept beside the catalog's table by id so
// that a lookup by UUID does not scan the catalog. Entry is a catalog entry
// class with uuid() and id(). The catalog adds an entry when it files it,
// tells the index when an update changes its UUID, and removes it before it
// is deleted.
#ifndef VSRCLIENT_UUIDINDEX_H
#define VSRCLIENT_UUIDINDEX_H

#include <QMultiHash>
#include <QString>

namespace VsrClient
{

template<class Entry>
class UuidIndex
{
public:
    void add(Entry* entry)
    {
        if (entry)
            _entries.insert(entry->uuid(), entry);
    }

    void remove(Entry* entry)
    {
        if (entry)
            _entries.remove(entry->uuid(), entry);
    }

    // The entry had the UUID before; it has its own again now.
    void renamed(Entry* entry, const QString& before)
    {
        if (!entry || entry->uuid() == before)
            return;
        _entries.remove(before, entry);
        _entries.insert(entry->uuid(), entry);
    }

    // The entry with that UUID, null when there is none; of several
    // entries sharing it, the one with the lowest id.
    Entry* find(const QString& uuid) const
    {
        Entry* found = nullptr;
        for (auto it = _entries.constFind(uuid); it != _entries.constEnd() && it.key() == uuid; ++it) {
            if (!found || it.value()->id() < found->id())
                found = it.value();
        }
        return found;
    }

    void clear() { _entries.clear(); }

private:
    QMultiHash<QString, Entry*> _entries;
};

} // namespace VsrClient

#endif
