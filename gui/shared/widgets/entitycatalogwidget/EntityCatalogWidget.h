// The "Entity Catalog" dock: the tree of the platform's entity catalog
// (folders and entity entries below the catalog root) with its text filter,
// status marks and the catalog actions on a tool bar, in a context menu,
// through shortcuts and on double click. Which actions are enabled follows
// the selection. The actions never edit the cached catalog items: they edit
// copies in modal dialogs and send them through the client library; the
// platform's pushes then update the shared model shown here.
#ifndef CPN_ENTITYCATALOGWIDGET_H
#define CPN_ENTITYCATALOGWIDGET_H

#include <QHash>
#include <QItemSelection>
#include <QList>
#include <QPersistentModelIndex>
#include <QWidget>

namespace Ui
{
class EntityCatalogWidget;
}

namespace VsrClient
{
class EntityEntryCatalog;
}

namespace Cpn
{

class CapronaSession;
class EntityCatalogModel;
class LinkedClonesFilterProxyModel;
class TreeSortFilterProxyModel;

class EntityCatalogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EntityCatalogWidget(QWidget* parent = nullptr);
    ~EntityCatalogWidget() override;

    static QString title();

Q_SIGNALS:
    void beginTransaction(QPersistentModelIndex index);
    void serverDisconnect();

public Q_SLOTS:
    void catalogLoadedSlot();
    void connected(Cpn::CapronaSession* session);
    void beginDisconnect();
    void updateTreeViewCell(QPersistentModelIndex index);

private Q_SLOTS:
    void _beginTransactionSlot(QPersistentModelIndex sourceIndex);
    void _focusOnItemSlot(QModelIndex index);
    void _collapsedSlot(QModelIndex index);
    void _expandedSlot(QModelIndex index);
    void _catalogSelectionChanged(QItemSelection selected, QItemSelection deselected);
    void _contextMenuRequested(QPoint pos);
    void _modelDataChangedSlot(QModelIndex topLeft, QModelIndex bottomRight);
    void on_catalogFilterEdit_textChanged(QString currentText);

    void on_action_Add_category_triggered();
    void on_action_Rename_triggered();
    void on_action_Collapse_All_triggered();
    void on_action_Expand_All_triggered();
    void on_action_Properties_triggered();
    void on_action_Clone_Entity_triggered();
    void on_action_Move_Entity_triggered();
    void on_action_Delete_triggered();
    void on_action_Remove_from_category_triggered();
    void on_action_Discard_save_state_triggered();
    void on_action_Set_custom_graphic_triggered();
    void on_action_Export_triggered();
    void on_action_Show_linked_domains_triggered(bool checked);
    void on_action_Rebase_triggered();
    void on_action_Rights_triggered();

private:
    // The facts of one row that the actions decide on.
    struct ItemState
    {
        int type = -1;
        bool synchronizing = false;
        bool locked = false;
        bool savedState = false;
        bool knownKind = false;
        bool restricted = false;
        int status = 0;
        bool hasLinkedClones = false;
        bool isLinkedClone = false;
    };

    ItemState itemState(const QModelIndex& index) const;
    QModelIndex currentCatalogIndex() const;
    QModelIndexList selectedCatalogRows() const;
    int itemType(const QModelIndex& index) const;
    bool isCounted(const QModelIndex& index) const;
    void updateActions();
    void expandToDepthOne();
    void editItem(const QModelIndex& index);
    void addFolderUnder(const QModelIndex& index);
    // Ids of the selected entries that may be cloned or moved, in selection
    // order.
    QList<qlonglong> transferableEntries() const;
    int collectSelection(QList<qlonglong>* folderIds, QHash<qlonglong, QList<qlonglong>>* entities,
                         bool forDelete) const;
    bool confirm(bool warning, const QString& text, bool yesByDefault);

    Ui::EntityCatalogWidget* form;
    VsrClient::EntityEntryCatalog* catalog = nullptr;
    EntityCatalogModel* model = nullptr;
    TreeSortFilterProxyModel* treeProxy = nullptr;
    LinkedClonesFilterProxyModel* linkedProxy = nullptr;
    CapronaSession* session = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTITYCATALOGWIDGET_H
