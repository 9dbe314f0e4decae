// The entity entries that the platform offers for import, one row each:
// the entry's name and the file part of its place on the platform. The
// entry's UUID (Qt::UserRole) is what an import request names it by.
#ifndef CPN_IMPORTENTRYMODEL_H
#define CPN_IMPORTENTRYMODEL_H

#include <common/catalogimporter.h>

#include <QAbstractTableModel>

namespace Cpn
{

class ImportEntryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        ReferenceRole = Qt::UserRole,
        PathRole = Qt::UserRole + 1,
    };

    explicit ImportEntryModel(const Vsr::ImportableEntryList& entries, QObject* parent = nullptr);

    void setEntries(const Vsr::ImportableEntryList& entries);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Vsr::ImportableEntryList m_entries;
};

} // namespace Cpn

#endif // CPN_IMPORTENTRYMODEL_H
