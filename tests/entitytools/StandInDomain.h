// A live domain without a platform: its snapshots and current snapshot are
// set by the test; requests need a proxy and so send nothing.
#ifndef CPN_TESTS_STANDINDOMAIN_H
#define CPN_TESTS_STANDINDOMAIN_H

#include <libvsrclient/entity/DomainEntity.h>

class StandInDomain : public VsrClient::DomainEntity
{
    Q_OBJECT

public:
    explicit StandInDomain(const QString& name = QStringLiteral("web-01"))
    {
        Vsr::DomainEntryPtr entry = new Vsr::DomainEntry;
        entry->id = 1;
        entry->name = name;
        setEntry(entry);
    }

    QList<Vsr::Snapshot> snapshotList;
    QString current;

    QList<Vsr::Snapshot> snapshots() const override { return snapshotList; }
    QString currentSnapshotName() const override { return current; }

    static Vsr::Snapshot snapshot(const QString& name, const QString& parent = QString(),
                                  const QString& description = QString(), const QString& created = QString())
    {
        Vsr::Snapshot s;
        s.name = name;
        s.parent = parent;
        s.description = description;
        s.creationDate = created;
        return s;
    }
};

#endif // CPN_TESTS_STANDINDOMAIN_H
