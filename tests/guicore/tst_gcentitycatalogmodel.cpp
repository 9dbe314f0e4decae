// The entity catalog model over a catalog that talks to no platform: the
// tree it builds and how it follows the catalog's signals, the rows' roles
// and flags, and the linked-clones filter.
#include "EntityCatalogStandIn.h"

#include <ClientTestSupport.h>
#include <LinkedClonesFilterProxyModel.h>
#include <MessageRecorder.h>

#include <QSignalSpy>
#include <QtTest>

using Cpn::EntityCatalogModel;

class tst_GcEntityCatalogModel : public QObject
{
    Q_OBJECT

    QScopedPointer<EntityCatalogStandIn> _catalog;

    EntityCatalogModel* model() const { return _catalog->model.data(); }

private slots:
    void initTestCase() { MessageRecorder::install(); }
    // Recorded messages are not cleared here. A test that looks for a message clears the recorder
    // itself just before the step that should log it.
    void init() { _catalog.reset(new EntityCatalogStandIn); }
    void cleanup() { _catalog.reset(); }

    void buildsTheTree()
    {
        QCOMPARE(model()->rowCount(), 1);
        QCOMPARE(EntityCatalogModel::itemTypeOf(_catalog->top()), 1);
        QCOMPARE(_catalog->top().data(Qt::SizeHintRole).toSize(), QSize(20, 20));
        // The top folder takes drops but can be neither dragged nor renamed.
        QCOMPARE(int(model()->flags(_catalog->top())), int(Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                                            | Qt::ItemIsDropEnabled));
        _catalog->addFolder(1, 0, QStringLiteral("A"));
        _catalog->addFolder(2, 1, QStringLiteral("B"));
        _catalog->addDomain(10, 2, QStringLiteral("e"));
        // An entry of a folder the tree does not have goes under the top.
        _catalog->addDomain(11, 99, QStringLiteral("stray"));

        const QModelIndex a = _catalog->indexOf(1);
        const QModelIndex b = _catalog->indexOf(2);
        const QModelIndex e = _catalog->indexOf(10);
        QCOMPARE(a.parent(), _catalog->top());
        QCOMPARE(b.parent(), a);
        QCOMPARE(e.parent(), b);
        QCOMPARE(_catalog->indexOf(11).parent(), _catalog->top());
        // The text in this role is the name behind 100 for a folder and 200 for an entry. Compared
        // as strings, folders therefore come before entries whatever their names.
        QCOMPARE(a.data(Qt::UserRole + 3).toString(), QStringLiteral("100A"));
        QCOMPARE(b.data(Qt::UserRole + 3).toString(), QStringLiteral("100B"));
        QCOMPARE(e.data(Qt::UserRole + 3).toString(), QStringLiteral("200e"));
        QCOMPARE(EntityCatalogModel::itemTypeOf(a), 2);
        QCOMPARE(EntityCatalogModel::itemTypeOf(e), 3);
        QCOMPARE(EntityCatalogModel::itemTypeOf(QModelIndex()), -1);

        // Announced twice, a folder or an entry keeps one row.
        MessageRecorder::clear();
        // Emitted directly, with a second record for id 1, to get the same folder announced again.
        emit _catalog->catalog->folderAdded(_catalog->makeFolder(1, 0, QStringLiteral("A")));
        QVERIFY(logged(QStringLiteral("Folder already in cache")));
        // The two rows are folder A and the stray entry; B lies under A and is not counted here.
        QCOMPARE(model()->rowCount(_catalog->top()), 2);
    }

    void followsFolderUpdates()
    {
        _catalog->addFolder(1, 0, QStringLiteral("A"));
        VsrClient::FolderEntry* b = _catalog->addFolder(2, 0, QStringLiteral("B"));
        VsrClient::DomainEntry* e = _catalog->addDomain(10, 2, QStringLiteral("e"));
        // The spies are made after the catalog is filled, so their counts begin with the first
        // update.
        QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);

        // A new name: the row is refreshed in place.
        b->changeName(QStringLiteral("B2"));
        emit _catalog->catalog->folderUpdated(b);
        QCOMPARE(removed.count(), 0);
        // One signal for the one row, and no removal: views keep their selection and expansion on
        // a mere rename.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), _catalog->indexOf(2));
        QCOMPARE(_catalog->indexOf(2).data().toString(), QStringLiteral("B2"));

        // A new parent: the row moves with what it holds.
        b->setParentId(1);
        emit _catalog->catalog->folderUpdated(b);
        QCOMPARE(_catalog->indexOf(2).parent(), _catalog->indexOf(1));
        QCOMPARE(_catalog->indexOf(10).parent(), _catalog->indexOf(2));

        // Under a folder this client does not have: out of the tree, and
        // back in with a later update.
        b->setParentId(42);
        emit _catalog->catalog->folderUpdated(b);
        QVERIFY(!_catalog->indexOf(2).isValid());
        QVERIFY(!_catalog->indexOf(10).isValid());
        // The entry is updated while its folder is out of the tree. Whatever row it has by then,
        // the folder's return must bring it back below folder 2, which the last check of this step
        // asks for.
        emit _catalog->catalog->entityUpdated(e);
        b->setParentId(0);
        emit _catalog->catalog->folderUpdated(b);
        QCOMPARE(_catalog->indexOf(2).parent(), _catalog->top());
        QCOMPARE(_catalog->indexOf(10).parent(), _catalog->indexOf(2));

        // Removed: the folder with its subtree; later news of the removed
        // ids is news of unknown items.
        emit _catalog->catalog->folderRemoved(1);
        // Folder 2 is left, with its entry. Removing it next takes the entry along, hence 0 rows.
        QCOMPARE(model()->rowCount(_catalog->top()), 1);
        emit _catalog->catalog->folderRemoved(2);
        QCOMPARE(model()->rowCount(_catalog->top()), 0);
        MessageRecorder::clear();
        emit _catalog->catalog->folderRemoved(2);
        QVERIFY(logged(QStringLiteral("Folder not in cache, can not delete.")));
        emit _catalog->catalog->entityUpdated(e);
        QVERIFY(logged(QStringLiteral("Entity not in cache")));
        // An update for an unknown entry is logged and then handled as an addition. Its folder 2
        // is gone, so it lands under the top folder.
        QCOMPARE(_catalog->indexOf(10).parent(), _catalog->top());
    }

    void followsEntityUpdates()
    {
        _catalog->addFolder(1, 0, QStringLiteral("A"));
        VsrClient::DomainEntry* e = _catalog->addDomain(10, 0, QStringLiteral("e"));
        const int itemId = _catalog->indexOf(10).data(Qt::UserRole + 1).toInt();

        emit _catalog->catalog->entityUpdated(e);
        // The tree item id is unchanged, which shows that an update without a move keeps the row.
        QCOMPARE(_catalog->indexOf(10).data(Qt::UserRole + 1).toInt(), itemId);

        // Moved: a new row under the new folder.
        e->setParentId(1);
        emit _catalog->catalog->entityUpdated(e);
        QCOMPARE(_catalog->indexOf(10).parent(), _catalog->indexOf(1));
        // Unlike a moved folder's subtree check above, this looks at the id: a moved entry gets a
        // new one, so an id remembered from before the move no longer names its row.
        QVERIFY(_catalog->indexOf(10).data(Qt::UserRole + 1).toInt() != itemId);

        emit _catalog->catalog->entityRemoved(10);
        QVERIFY(!_catalog->indexOf(10).isValid());
        // The id is unknown by now. Nothing is checked after this; the repeated removal just has
        // to be harmless.
        emit _catalog->catalog->entityRemoved(10);
    }

    void focusRequests()
    {
        QSignalSpy focus(model(), &EntityCatalogModel::focusOnItem);
        // Asked before the folder is there: emitted once it comes.
        emit _catalog->catalog->focusOnFolder(5);
        QCOMPARE(focus.count(), 0);
        _catalog->addFolder(5, 0, QStringLiteral("late"));
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).value<QModelIndex>(), _catalog->indexOf(5));
        _catalog->addFolder(6, 0, QStringLiteral("other"));
        // The waiting request was used up by folder 5, so another new folder asks for no focus.
        QCOMPARE(focus.count(), 1);

        _catalog->addDomain(10, 5, QStringLiteral("e"));
        // The second argument is the folder. With -1 nothing is emitted, though entry 10 exists;
        // with 5, the folder it is in, the request goes through.
        emit _catalog->catalog->focusOnEntry(10, -1);
        QCOMPARE(focus.count(), 1);
        emit _catalog->catalog->focusOnEntry(10, 5);
        QCOMPARE(focus.count(), 2);
        QCOMPARE(focus.at(1).at(0).value<QModelIndex>(), _catalog->indexOf(10));

        QSignalSpy transaction(model(), &EntityCatalogModel::beginTransaction);
        emit _catalog->catalog->entitySyncingStateChanged(10, VsrClient::Synchronized);
        emit _catalog->catalog->folderSyncingStateChanged(77, VsrClient::Synchronizing);
        // Neither signal begins a transaction: the first reports a finished synchronization, the
        // second a folder that the tree does not have.
        QCOMPARE(transaction.count(), 0);
        emit _catalog->catalog->entitySyncingStateChanged(10, VsrClient::Synchronizing);
        QCOMPARE(transaction.count(), 1);
        // The signal carries a persistent index, which is turned into a plain one for the
        // comparison.
        QCOMPARE(QModelIndex(transaction.at(0).at(0).value<QPersistentModelIndex>()), _catalog->indexOf(10));
    }

    void entityRows()
    {
        VsrClient::DomainEntry* e = _catalog->addDomain(10, 0, QStringLiteral("e"));
        // This index can be used throughout, as no row is added or removed below. The setters emit
        // no catalog signal here, so the texts show that data() reads the record on each call.
        const QModelIndex row = _catalog->indexOf(10);
        e->setCloning(true);
        e->setCloneProgress(0.425);
        // 0.425 is 42.5 percent and is shown as 42, not 43.
        QCOMPARE(row.data().toString(), QStringLiteral("e (42 %)"));
        e->setCloneProgress(1.0);
        QCOMPARE(row.data().toString(), QStringLiteral("e (100 %)"));
        // The edit text is the bare name, so a rename started during cloning does not take the
        // progress into the name.
        QCOMPARE(row.data(Qt::EditRole).toString(), QStringLiteral("e"));
        e->setCloning(false);
        e->setLocked(true);
        e->setLockType(3);
        QCOMPARE(row.data().toString(), QStringLiteral("e (Exporting ...)"));
        e->setLocked(false);
        QVERIFY(!row.data(Qt::UserRole + 111).isValid());
        QCOMPARE(row.data(Qt::UserRole + 113).toString(), QStringLiteral("uuid-10"));

        // A UUID conflict: not editable, draggable or a drop target by its
        // name; other cells as usual.
        QCOMPARE(int(model()->flags(row)), 47);
        e->entityEntryPtr()->status = 1;
        QCOMPARE(int(model()->flags(row)), 33);
        QCOMPARE(int(model()->flags(row.sibling(row.row(), 1))), 35);
        QVERIFY(row.data(Qt::ToolTipRole).toString().endsWith(
            QStringLiteral("\n<br/><b>Problem:&nbsp;</b><i>There is an UUID conflict</i>")));
    }

    void linkedClonesFilter()
    {
        _catalog->addFolder(1, 0, QStringLiteral("A"));
        _catalog->addFolder(2, 0, QStringLiteral("B"));
        _catalog->addDomain(10, 1, QStringLiteral("base"), { QStringLiteral("uuid-11") });
        VsrClient::DomainEntry* clone = _catalog->addDomain(11, 2, QStringLiteral("clone"));
        // Links the clone back to entry 10, whose UUID is "uuid-10"; the base names the clone as
        // "uuid-11". Both are set before the proxy is attached, since no signal reports this
        // change.
        clone->domainEntryPtr()->linkedBaseUuid = QStringLiteral("uuid-10");
        _catalog->addDomain(12, 2, QStringLiteral("other"));

        Cpn::LinkedClonesFilterProxyModel proxy;
        proxy.setSourceModel(model());
        const QModelIndex top = proxy.index(0, 0);
        QCOMPARE(proxy.rowCount(top), 2);
        // Folder B is row 1 and shows both of its entries, the clone and the unrelated one.
        QCOMPARE(proxy.rowCount(proxy.index(1, 0, top)), 2);

        proxy.setLinkedCloneFilter(QStringLiteral("uuid-10"));
        // Both folders stay, as each still holds a match: A the base itself, B its clone. Only
        // "other" is filtered out.
        QCOMPARE(proxy.rowCount(top), 2);
        QCOMPARE(proxy.rowCount(proxy.index(0, 0, top)), 1);
        const QModelIndex b = proxy.index(1, 0, top);
        QCOMPARE(proxy.rowCount(b), 1);
        QCOMPARE(proxy.index(0, 0, b).data().toString(), QStringLiteral("clone"));

        proxy.setLinkedCloneFilter(QString());
        // Without a filter "other" is back, so B again has two rows.
        QCOMPARE(proxy.rowCount(proxy.index(1, 0, top)), 2);
    }

    void clearKeepsTheCatalog()
    {
        _catalog->addFolder(1, 0, QStringLiteral("A"));
        model()->clear();
        // Even the top folder is gone, whereas a new model starts with that one row.
        QCOMPARE(model()->rowCount(), 0);
        // News after the clear finds no tree to go into.
        _catalog->addFolder(2, 0, QStringLiteral("B"));
        _catalog->addDomain(10, 0, QStringLiteral("e"));
        // Later additions do not bring the top folder back, so there is nothing to attach them to
        // and the model stays empty.
        QCOMPARE(model()->rowCount(), 0);
    }
};

QTEST_MAIN(tst_GcEntityCatalogModel)
#include "tst_gcentitycatalogmodel.moc"
