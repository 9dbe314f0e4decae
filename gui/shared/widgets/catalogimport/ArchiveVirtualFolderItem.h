// A row that no record of the archive gives: the archive itself (tar or
// folder icon after its kind) or one of its groups "Entities" and
// "Topologies". Shown bold on the disabled alternate background.
#ifndef CPN_ARCHIVEVIRTUALFOLDERITEM_H
#define CPN_ARCHIVEVIRTUALFOLDERITEM_H

#include "ArchiveItem.h"

namespace Cpn
{

class ArchiveVirtualFolderItem : public ArchiveItem
{
    Q_OBJECT

public:
    ArchiveVirtualFolderItem(const QString& name, QObject* parent = nullptr);

    // 2 for a tar archive; 1 (a folder) otherwise.
    int format() const;
    void setFormat(int format);

    QVariant data(int column, int role) const override;
    QString name() const override;
    QString shortName() const override;
    QString description() const override;
    QIcon icon() const override;
    QString toolTip() const override;

private:
    QString m_name;
    int m_format = 1;
};

} // namespace Cpn

#endif // CPN_ARCHIVEVIRTUALFOLDERITEM_H
