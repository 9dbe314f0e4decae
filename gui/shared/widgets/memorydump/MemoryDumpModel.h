// The memory dumps of one live domain as a table (name, date, size), one
// row per dump id in order of arrival. The values are read from the domain's
// dump objects when asked, so a row always shows the dump's last known
// information.
#ifndef CPN_MEMORYDUMPMODEL_H
#define CPN_MEMORYDUMPMODEL_H

#include <Ice/Config.h>

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace VsrClient
{
class DomainEntity;
}

namespace Cpn
{

class MemoryDumpModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        FileNameRole = Qt::UserRole + 1,
        NameRole,
        DumpIdRole,
        CompletedRole,
    };

    MemoryDumpModel(QObject* domain, QObject* parent = nullptr);
    ~MemoryDumpModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    void _addDump(Ice::Int dumpId);
    void _updateDump(Ice::Int dumpId);
    void _removeDump(Ice::Int removedDumpId);

private:
    QPointer<VsrClient::DomainEntity> m_domain;
    QList<int> m_dumpIds;
};

} // namespace Cpn

#endif // CPN_MEMORYDUMPMODEL_H
