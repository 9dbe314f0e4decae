#ifndef VSRCLIENT_HYBRIDNETCARDENTRY_H
#define VSRCLIENT_HYBRIDNETCARDENTRY_H

#include <libvsrclient/EntityEntry.h>

namespace VsrClient
{

class HybridNetcardEntryPrivate : public EntityEntryPrivate
{
public:
    HybridNetcardEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it.
    HybridNetcardEntryPrivate(const HybridNetcardEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                              const Vsr::EntityEntryPropertiesPtr& properties);
    ~HybridNetcardEntryPrivate() override;
};

// Catalog entry of a hybrid network card: the bridge between a topology and
// a real network plug of a node, named by the node and the plug index.
class HybridNetcardEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit HybridNetcardEntry(Vsr::EntityEntryPtr hybridNetcardEntry, QObject* parent = nullptr);
    ~HybridNetcardEntry() override;

    // Null without data or for another kind; never throws.
    Vsr::HybridNetcardEntryPtr hybridNetcardEntryPtr() const;

    // Any text is accepted, the empty one included.
    QString nodeName() const;
    int setNodeName(const QString& nodeName);
    QString plugIndex() const;
    int setPlugIndex(const QString& plugIndex);

    void setDefaultValues() override;
    HybridNetcardEntry* clone(QObject* parent = nullptr) const override;

protected:
    HybridNetcardEntry(HybridNetcardEntryPrivate* d, QObject* parent);

private:
    // Throws IceUtil::NullHandleException without data or for another kind.
    Vsr::HybridNetcardEntryPtr checkedHybridNetcard() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_HYBRIDNETCARDENTRY_H
