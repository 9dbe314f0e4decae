// A row of the tree of importable archives: an archive, one of its two
// groups ("Entities", "Topologies"), or a folder, entity or topology that
// the archive holds. Rows show a name, an icon and a tool tip; they are
// selectable and never editable.
#ifndef CPN_ARCHIVEITEM_H
#define CPN_ARCHIVEITEM_H

#include <TreeModelItem.h>

#include <QIcon>
#include <QString>

namespace Cpn
{

class ArchiveItem : public TreeModelItem
{
    Q_OBJECT

public:
    explicit ArchiveItem(QObject* parent = nullptr);

    QVariant data(int column, int role) const override;

    virtual QString name() const = 0;
    virtual QString shortName() const = 0;
    virtual QString description() const = 0;
    virtual QIcon icon() const = 0;
    // Rich text: the short name (or the name) and the description, both
    // escaped.
    virtual QString toolTip() const;
};

} // namespace Cpn

#endif // CPN_ARCHIVEITEM_H
