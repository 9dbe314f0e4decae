// Catalog entry of a saved topology: its Slice description (entities, wires,
// persistent flag) and the screenshot the catalog shows for it.
#ifndef VSRCLIENT_TOPOLOGYENTRY_H
#define VSRCLIENT_TOPOLOGYENTRY_H

#include <libvsrclient/Entry.h>

#include <common/entries.h>

#include <QPixmap>

namespace VsrClient
{

class EntityEntry;

class TopologyEntryPrivate : public EntryPrivate
{
public:
    TopologyEntryPrivate();
    // The copy of a clone: the entry's state as EntryPrivate copies it, the
    // copied Slice object and properties, the same screenshot.
    TopologyEntryPrivate(const TopologyEntryPrivate& other, const Vsr::CatalogItemPtr& data,
                         const Vsr::EntryPropertiesPtr& properties);
    ~TopologyEntryPrivate() override;

    QPixmap screenshot;
};

class TopologyEntry : public Entry
{
    Q_OBJECT

public:
    TopologyEntry(Vsr::TopologyEntryPtr data, QPixmap screenshot, QObject* parent);
    ~TopologyEntry() override;

    // Null without data or when the data is not a topology entry; never
    // throws.
    Vsr::TopologyEntryPtr topologyEntryPtr() const;

    // These throw IceUtil::NullHandleException without topology data.
    int status() const;
    bool isPersistent() const;
    int setPersistent(bool persistent);
    // True when one of the topology's entity entries has that id.
    bool containsEntityEntry(qlonglong entryId) const;
    // Puts the entity entry's current Slice data (shared) in place of the
    // topology's entity entry with the same id; nothing when there is none.
    void updateEntityEntry(VsrClient::EntityEntry* entityEntry);
    // True when one of the topology's domains is the base of linked domains.
    bool hasLinkParentDomain() const;

    QPixmap screenshot() const;
    void setScreenshot(const QPixmap& screenshot);

    // A topology never saved into the catalog has no path yet.
    bool isNew() const override;
    TopologyEntry* clone(QObject* parent = nullptr) const override;

protected:
    TopologyEntry(TopologyEntryPrivate& d, QObject* parent);

private:
    Vsr::TopologyEntryPtr checkedTopology() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_TOPOLOGYENTRY_H
