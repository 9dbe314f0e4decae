// Asks how to clone entity entries: full or linked clones (when a source
// allows linked ones), the name of every clone (and, for one source, how
// many), the destination folder and storage, and whether machines keep
// their MAC addresses. It describes the clones; the opener sends them.
#ifndef CPN_ENTITYCLONEDIALOG_H
#define CPN_ENTITYCLONEDIALOG_H

#include <common/entries.h>

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QMultiMap>

namespace Ui
{
class EntityCloneDialog;
}

namespace VsrClient
{
class EntityEntry;
class FolderEntry;
}

namespace Cpn
{

class EntityCloneDialog : public QDialog
{
    Q_OBJECT

public:
    // Needs a session: the folders and storages are read from it.
    EntityCloneDialog(QMap<qlonglong, VsrClient::EntityEntry*> entries, QWidget* parent);
    ~EntityCloneDialog() override;

    bool linkedClones() const;
    bool keepMacAddresses() const;
    // Source id to the description of each of its clones, in table order.
    QMultiMap<qlonglong, Vsr::EntityEntryPtr> clonedEntries() const;

    // "/" and the names from the top folder down to the folder; the walk
    // stops at a parent that is not known or that it has already passed.
    static QString folderPath(qlonglong folderId, const QHash<qlonglong, VsrClient::FolderEntry*>& folders);

private:
    Ui::EntityCloneDialog* form;
    QHash<qlonglong, QString> folderPaths;
};

} // namespace Cpn

#endif // CPN_ENTITYCLONEDIALOG_H
