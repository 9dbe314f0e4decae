#ifndef VSRCLIENT_ENTITYENTRY_H
#define VSRCLIENT_ENTITYENTRY_H

#include <libvsrclient/Entry.h>

namespace VsrClient
{

class EntityEntryInfoUpdater;

class EntityEntryPrivate : public EntryPrivate
{
public:
    EntityEntryPrivate();
    // The copy of a clone: the entry part as EntryPrivate copies it, the live
    // status and clone state of other, and no updater (a copy never follows
    // a live entity).
    EntityEntryPrivate(const EntityEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                       const Vsr::EntityEntryPropertiesPtr& properties);
    ~EntityEntryPrivate() override;

    // Owned.
    EntityEntryInfoUpdater* infoUpdater;
    // A Vsr::Status value of the entity made from the entry; -1 when no
    // entity is followed.
    int entityStatus;
    // 0.0 to 1.0 while a clone job runs.
    double cloneProgress;
    bool cloning;
};

// Client object of an entry of the entity catalog, the base of every kind's
// entry class. Besides the fields every entity entry has, it keeps the live
// status of the entity made from it and the progress of a clone job.
class EntityEntry : public Entry
{
    Q_OBJECT

public:
    EntityEntry(const Vsr::EntityEntryPtr& data, QObject* parent);

    bool hasSaveState() const override;
    bool isDuplicationBlocked() const override;
    bool hasLinkedDomains() const override;
    bool isLinkedDomain() const override;
    void setDefaultValues() override;
    EntityEntry* clone(QObject* parent = nullptr) const override;

    Vsr::EntityEntryPtr entityEntryPtr() const;
    int status() const;
    bool isTemplate() const;
    int setTemplate(bool isTemplate);
    bool hasResources() const;
    QString graphic() const;
    void setGraphic(const QString& graphic);
    int graphicWidth() const;
    void setGraphicWidth(int width);
    int graphicHeight() const;
    void setGraphicHeight(int height);
    Vsr::EntityEntryPropertiesPtr entityEntryProperties() const;

    // Takes ownership of updater and deletes the previous one; null stops
    // following the live entity.
    void setInfoUpdater(EntityEntryInfoUpdater* updater);
    void setEntityStatus(int status);
    int entityStatus() const;
    bool isInUse() const;
    void setCloning(bool cloning);
    bool isCloning() const;
    void setCloneProgress(double progress);
    double cloneProgress() const;

protected:
    EntityEntry(EntityEntryPrivate& d, const Vsr::EntityEntryPtr& data, QObject* parent);
    // For a private part that already holds its data.
    EntityEntry(EntityEntryPrivate& d, QObject* parent);

    // The Slice object as an entity entry; throws
    // IceUtil::NullHandleException when there is none or it is of another
    // class.
    Vsr::EntityEntryPtr checkedEntityEntry() const;

    // The setters' common answer: 2 when field already holds value, else
    // value is stored and 0 returned.
    template <typename T>
    static int store(T& field, const T& value)
    {
        if (field == value)
            return 2;
        field = value;
        return 0;
    }

private:
    Q_DECLARE_PRIVATE_D(d_item, EntityEntry)
};

} // namespace VsrClient

#endif // VSRCLIENT_ENTITYENTRY_H
