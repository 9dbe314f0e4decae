#include "GraphicsItem.h"

#include <CpnDialogHandler.h>
#include <EntryPropertiesDialog.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QPointer>

namespace Cpn {

GraphicsItem::GraphicsItem(QObject *parent)
    : QObject(parent)
{
}

GraphicsItem::~GraphicsItem() = default;

void GraphicsItem::runEntryProperties(VsrClient::GenericEntity *entity, QWidget *parent,
                                      const std::function<void()> &beforeSend)
{
    if (!entity || !entity->entry())
        return;
    // The copy belongs to this call, not to the entity (a clone without a
    // parent would take the entry's, and go with the entity if the platform
    // removes it while the dialog runs); it outlives the dialog. The request
    // is marshalled when it is sent, so nothing needs the copy afterwards.
    QObject owner;
    auto *copy = qobject_cast<VsrClient::EntityEntry *>(entity->entry()->clone(&owner));
    if (!copy)
        return;
    const bool readOnly = entity->status() != 1;
    // On the heap: the parent may go while the dialog runs (its topology
    // closed) and takes the dialog with it.
    QPointer<EntryPropertiesDialog> dialog = new EntryPropertiesDialog(copy, parent, readOnly, false);
    auto *handler = new CpnDialogHandler(entity, dialog, dialog);
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(entity->name()));
    QPointer<VsrClient::GenericEntity> guarded(entity);
    VsrClient::EntityEntry *edited = copy;
    connect(
        dialog, &EntryPropertiesDialog::entryValidated, dialog,
        [guarded, edited, beforeSend] {
            if (!guarded)
                return;
            if (beforeSend)
                beforeSend();
            guarded->updateEntry(edited);
        },
        Qt::DirectConnection);
    dialog->exec();
    delete dialog.data();
}

} // namespace Cpn
