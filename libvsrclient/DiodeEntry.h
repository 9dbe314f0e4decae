#ifndef VSRCLIENT_DIODEENTRY_H
#define VSRCLIENT_DIODEENTRY_H

#include <libvsrclient/EntityEntry.h>

namespace VsrClient
{

class DiodeEntryPrivate : public EntityEntryPrivate
{
public:
    DiodeEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it.
    DiodeEntryPrivate(const DiodeEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                      const Vsr::EntityEntryPropertiesPtr& properties);
    ~DiodeEntryPrivate() override;
};

// Catalog entry of a diode. A diode has nothing beyond what every entity
// entry has: the class is the kind, with its defaults and its copies.
class DiodeEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit DiodeEntry(Vsr::EntityEntryPtr diodeEntry, QObject* parent = nullptr);
    ~DiodeEntry() override;

    // Null without data or for another kind; never throws.
    Vsr::DiodeEntryPtr diodeEntryPtr() const;

    void setDefaultValues() override;
    DiodeEntry* clone(QObject* parent = nullptr) const override;

protected:
    DiodeEntry(DiodeEntryPrivate* d, QObject* parent);
};

} // namespace VsrClient

#endif // VSRCLIENT_DIODEENTRY_H
