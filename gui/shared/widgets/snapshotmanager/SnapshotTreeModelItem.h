// One snapshot of a machine as a row of the snapshot tree: a copy of the
// snapshot's record, fixed when the row is made, and whether it is the
// machine's current snapshot (shown in bold).
#ifndef CPN_SNAPSHOTTREEMODELITEM_H
#define CPN_SNAPSHOTTREEMODELITEM_H

#include <TreeModelItem.h>

#include <common/entries.h>

namespace Cpn
{

class SnapshotTreeModelItem : public TreeModelItem
{
    Q_OBJECT

public:
    // Columns: name, creation date, description.
    static const int ColumnCount = 3;

    SnapshotTreeModelItem(const Vsr::Snapshot& snapshot, bool current, int columnCount = ColumnCount,
                          QObject* parent = nullptr);
    ~SnapshotTreeModelItem() override;

    Vsr::Snapshot snapshot() const;
    bool isCurrent() const;
    void setCurrent(bool current);

    QVariant data(int column, int role) const override;

    // The creation time (decimal seconds since 1970-01-01 00:00 UTC) in
    // local time, "dd/MM/yyyy-hh:mm:ss"; a text that is no unsigned 32-bit
    // number counts as 0.
    static QString creationDateText(const QString& creationTime);

private:
    const Vsr::Snapshot m_snapshot;
    bool m_current;
};

} // namespace Cpn

#endif // CPN_SNAPSHOTTREEMODELITEM_H
