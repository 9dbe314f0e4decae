// Brings exported material back into the platform's catalogs: single entity
// entries ("Entities" tab) into a storage of the entity catalog, or catalog
// archives ("Topologies" tab) into a storage of each catalog, as one or
// several named copies, each with its own access rights and MAC address
// choice. Every request is asynchronous; the dialog shows progress and
// reports the end of an import, then lists what can be imported afresh.
#ifndef CPN_IMPORTDIALOG_H
#define CPN_IMPORTDIALOG_H

#include <common/catalogimporter.h>

#include <QDialog>
#include <QHash>
#include <QModelIndex>
#include <QPointer>

class QSortFilterProxyModel;

namespace Ui
{
class ImportDialog;
}

namespace VsrClient
{
class CatalogImporter;
}

namespace Cpn
{

class ArchiveTreeModel;
class ImportEntryModel;

class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportDialog(QWidget* parent = nullptr);
    ~ImportDialog() override;

    // True when an entry reference names a virtual-machine image (".ova"
    // or ".ovf", as written) rather than an entry by its UUID.
    static bool isImageReference(const QString& entryReference);

public Q_SLOTS:
    void _getImportableEntityEntrySlot(Vsr::ImportableEntryList importableEntries);
    void _selectionChangedSlot();
    void _slotImportArchiveFinished(bool success);
    void _importFolderSlot(bool success);
    void _sessionDisconnected();
    void on_importPushButton_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_topologiesTreeView_expanded(QModelIndex index);
    void on_importCountSpinBox_valueChanged(int value);
    void on_customRightsButton_clicked();
    void _progressUpdatedSlot(int value);
    void on_entitiesTableView_doubleClicked(QModelIndex index);

private:
    void _setArchiveList(const Vsr::ImportableArchiveList& archives);
    void _requestLists();
    // The archive row of a tree index: the row of its top-level ancestor;
    // -1 for the invalid index.
    static int _archiveRow(QModelIndex index);
    bool _entitiesPageCurrent() const;
    bool _topologiesPageCurrent() const;
    void _startImporting();
    // Asks the platform to import one listed entity entry into the storage
    // destination; the answer, or false when the request fails, reaches
    // _importFolderSlot.
    void _importEntry(const QString& entryReference, const QString& destination, const Vsr::ImportOptions& options);

    Ui::ImportDialog* ui;
    QSortFilterProxyModel* m_entryProxy = nullptr;
    ImportEntryModel* m_entryModel = nullptr;
    QPointer<VsrClient::CatalogImporter> m_catalogImporter;
    Vsr::ImportableArchiveList m_archives;
    ArchiveTreeModel* m_archiveModel = nullptr;
    int m_pending = 0;
    QHash<int, Vsr::ImportOptionsList> m_importOptions;
};

} // namespace Cpn

#endif // CPN_IMPORTDIALOG_H
