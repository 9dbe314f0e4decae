#ifndef VSRCLIENT_ENTRYMAKER_H
#define VSRCLIENT_ENTRYMAKER_H

#include <common/proxies_entrymaker.h>

#include <QObject>
#include <QSharedPointer>

namespace VsrClient
{

class EntryMakerPrivate : public QObject
{
    Q_OBJECT

public:
    explicit EntryMakerPrivate(QSharedPointer<Vsr::ProxyEntryMaker> proxy);
    ~EntryMakerPrivate() override;

    // Shared with the session, which keeps its own copy.
    QSharedPointer<Vsr::ProxyEntryMaker> proxy;
};

// The client's handle on the platform's entry-creation service. The entry
// creation wizard sends a new entry's Slice value through proxy():
//   maker->proxy()->begin_createEntry(entry->entryPtr(), receiver, onCreated, receiver, onFailed);
// A refusal arrives as a Vsr::EntryCreationException carrying the reason.
class EntryMaker : public QObject
{
    Q_OBJECT

public:
    EntryMaker(QObject* parent, QSharedPointer<Vsr::ProxyEntryMaker> proxy);
    ~EntryMaker() override;

    // For the duration of one call; do not keep it.
    Vsr::ProxyEntryMaker* proxy() const { return d->proxy.data(); }

private:
    Q_DISABLE_COPY(EntryMaker)

    EntryMakerPrivate* const d;
};

} // namespace VsrClient

#endif // VSRCLIENT_ENTRYMAKER_H
