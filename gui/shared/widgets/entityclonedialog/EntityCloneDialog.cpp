/*
 * Fills the dialog from the source entries and the session, then turns the user's choices into new
 * entry descriptions. The constructor does all the filling: the options the sources allow, a table
 * with the source in column 0 and the clone's name in column 1, the folder paths and the storages.
 * The const getters only read the widgets back. The folder box holds plain text, so folderPaths
 * keeps the id for each path and clonedEntries() looks the chosen text up there.
 */
#include "EntityCloneDialog.h"
#include "ui_EntityCloneDialog.h"

#include <CapronaSession.h>

#include <common/DomainHelpers.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/FolderEntry.h>

#include <QSet>
#include <QSettings>
#include <QTableWidgetItem>

#include <algorithm>

namespace Cpn
{

namespace
{

const QString ClonedSuffix = QStringLiteral(" cloned");

}

EntityCloneDialog::EntityCloneDialog(QMap<qlonglong, VsrClient::EntityEntry*> entries, QWidget* parent)
    : QDialog(parent), form(new Ui::EntityCloneDialog)
{
    form->setupUi(this);

    // A QMap of EntityEntry pointers does not convert to one of CatalogItem pointers, which the
    // table takes, so the pointers are copied one by one under the same ids.
    QMap<qlonglong, VsrClient::CatalogItem*> items;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        items.insert(it.key(), it.value());

    // Hidden until a machine turns up among the sources; one is enough to show it for the whole
    // set.
    form->keepMacAddressesCheckBox->hide();
    bool linkedPossible = false;
    for (VsrClient::EntityEntry* entry : qAsConst(entries)) {
        const Vsr::EntityEntryPtr data = entry ? entry->entityEntryPtr() : Vsr::EntityEntryPtr();
        if (!data)
            continue;
        if (Vsr::MachineEntryPtr::dynamicCast(data))
            form->keepMacAddressesCheckBox->show();
        if (isLinkedCloneCandidate(data))
            linkedPossible = true;
    }
    form->cloneTypeGroup->setVisible(linkedPossible);
    // The stored default is applied only while the choice is visible; otherwise the radio buttons
    // stay as the form set them.
    if (linkedPossible) {
        QSettings settings;
        if (settings.value(QStringLiteral("Entity/DefaultCloneType"), 0).toInt() == 1)
            form->linkedCloneRadioButton->setChecked(true);
    }

    form->cloneTable->setItems(items);
    for (int row = 0; row < form->cloneTable->rowCount(); ++row) {
        QTableWidgetItem* source = form->cloneTable->item(row, 0);
        QTableWidgetItem* clone = form->cloneTable->item(row, 1);
        // A source "web" gets the clone name "web cloned". A source that already ends in the
        // suffix keeps the clone name that setItems() left, so the suffix is not doubled here.
        if (source && clone && !source->text().endsWith(ClonedSuffix))
            clone->setText(source->text() + ClonedSuffix);
    }

    folderPaths.insert(0, QStringLiteral("/"));
    CapronaSession* session = CapronaSession::instance();
    VsrClient::EntityEntryCatalog* catalog = session ? session->entityEntryCatalog() : nullptr;
    if (catalog) {
        const QHash<qlonglong, VsrClient::FolderEntry*> folders = catalog->allFolders();
        for (auto it = folders.cbegin(); it != folders.cend(); ++it)
            folderPaths.insert(it.key(), folderPath(it.key(), folders));
    }
    // Must stay the first entry: clonedEntries() takes index 0 as "no folder chosen". The paths
    // are sorted on their own before they are added, because the hash gives them in no fixed
    // order.
    form->destinationFolderComboBox->addItem(tr("Same as origin folder"));
    QStringList paths = folderPaths.values();
    std::sort(paths.begin(), paths.end());
    form->destinationFolderComboBox->addItems(paths);
    form->destinationFolderComboBox->setCurrentIndex(0);

    if (session) {
        const QMap<QString, QString> storages = session->entityFileStorages();
        for (auto it = storages.cbegin(); it != storages.cend(); ++it)
            form->entityCatalogComboBox->addItem(it.value(), it.key());
    }
    // Without storages nothing is selected, and clonedEntries() then reads an empty storage key.
    form->entityCatalogComboBox->setCurrentIndex(form->entityCatalogComboBox->count() > 0 ? 0 : -1);
}

EntityCloneDialog::~EntityCloneDialog()
{
    delete form;
}

QString EntityCloneDialog::folderPath(qlonglong folderId, const QHash<qlonglong, VsrClient::FolderEntry*>& folders)
{
    QStringList names;
    QSet<qlonglong> visited;
    qlonglong id = folderId;
    // Id 0 is the root and ends the walk. For folder 7 "web" in folder 3 "prod" below the root,
    // names grows from "web" to "prod", "web" and gives "/prod/web". Without the visited set, two
    // folders that name each other as parent would loop forever.
    while (id != 0 && !visited.contains(id)) {
        VsrClient::FolderEntry* folder = folders.value(id);
        if (!folder)
            break;
        visited.insert(id);
        names.prepend(folder->name());
        id = folder->parentId();
    }
    return QStringLiteral("/") + names.join(QLatin1Char('/'));
}

bool EntityCloneDialog::linkedClones() const
{
    return form->linkedCloneRadioButton->isChecked();
}

bool EntityCloneDialog::keepMacAddresses() const
{
    return form->keepMacAddressesCheckBox->isChecked();
}

QMultiMap<qlonglong, Vsr::EntityEntryPtr> EntityCloneDialog::clonedEntries() const
{
    // Stays -1 when the clones go to the folder of their source.
    qlonglong destination = -1;
    const QString chosen = form->destinationFolderComboBox->currentText();
    if (form->destinationFolderComboBox->currentIndex() > 0) {
        for (auto it = folderPaths.cbegin(); it != folderPaths.cend(); ++it) {
            if (it.value() == chosen) {
                destination = it.key();
                break;
            }
        }
    }
    // The storage goes to the platform by its key, not by the text shown.
    const QString storage = form->entityCatalogComboBox->currentData().toString();
    QMultiMap<qlonglong, Vsr::EntityEntryPtr> clones;
    // Several rows may carry the same source id, one for each clone, hence the multimap. The id is
    // read from the name cell itself, so a row without that cell yields no clone.
    for (int row = 0; row < form->cloneTable->rowCount(); ++row) {
        QTableWidgetItem* item = form->cloneTable->item(row, 1);
        if (!item)
            continue;
        Vsr::EntityEntryPtr clone = new Vsr::EntityEntry;
        clone->name = item->text();
        clone->parentId = destination;
        clone->path = storage;
        clones.insert(item->data(Qt::UserRole).toLongLong(), clone);
    }
    return clones;
}

} // namespace Cpn
