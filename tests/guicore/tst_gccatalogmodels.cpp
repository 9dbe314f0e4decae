// The shared catalog models end to end: a GUI session against the local
// master, both models attached to it as the main window attaches them; the
// seeded catalogs as rows, changes made by another client arriving as rows
// added, changed, moved and removed, edits and moves sent as copies that
// come back as updates, and the models emptied at the end of the session.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MessageRecorder.h>

#include <CapronaSession.h>
#include <CatalogDragRecord.h>
#include <EntityCatalogModel.h>
#include <TopologyCatalogModel.h>
#include <TopologyItem.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

#include <common/entitycatalog.h>
#include <common/entries.h>
#include <common/master.h>
#include <common/topologycatalog.h>

#include <QCompleter>
#include <QIcon>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using Cpn::CapronaSession;
using Cpn::EntityCatalogModel;
using Cpn::TopologyCatalogModel;

namespace
{

// In milliseconds. The QTRY macros poll and go on as soon as their condition holds, so this is the
// longest a failing wait lasts, not the usual delay.
const int Wait = 20000;

// The column-0 texts of the rows under parent.
QStringList rowNames(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names.append(model.index(row, 0, parent).data().toString());
    // Sorting frees the comparisons from the model's own row order. QString compares by character
    // code, so capitals come first: the expected list is "Web", "alpine-client", not the other way
    // round.
    names.sort();
    return names;
}

// The first row, depth first, whose column-0 text is name.
QModelIndex findRow(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = QModelIndex())
{
    // A row is tested before its children, and its children before its next sibling, so where a
    // name occurs twice the one met first wins. The result is a plain QModelIndex, which may go
    // stale once rows are added, moved or removed; look the row up again after such a change.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
        const QModelIndex found = findRow(model, name, index);
        if (found.isValid())
            return found;
    }
    // The invalid index stands for "not found". Calling data() on it gives an empty QVariant
    // rather than failing, so callers may chain on the result.
    return QModelIndex();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and these share one session and
// the two models, so each slot starts from what the earlier ones left. The exact names and counts
// in the seeded slots hold only before the pushes, renames and moves that follow. clearedAtTheEnd
// empties both models and leaves them so, hence a new slot that needs rows belongs before it.
class tst_GcCatalogModels : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    // The login the session is built on: edits made through the models travel over this
    // connection.
    LoggedInClient _client;
    // Another user of the platform: what it changes reaches the models as
    // the catalogs' pushes.
    LoggedInClient _other;
    // Calls on these two proxies go to the master and touch neither model directly. A row that
    // follows such a call therefore shows that the change came back through the session's own
    // catalogs.
    Vsr::EntityCatalogPrx _otherEntities;
    Vsr::TopologyCatalogPrx _otherTopologies;
    // Not deleted here: after the logout cleanupTestCase waits until CapronaSession::instance() is
    // null.
    CapronaSession* _session = nullptr;
    TopologyCatalogModel* _topologies = nullptr;
    EntityCatalogModel* _entities = nullptr;

    // Reads the id the model keeps under Qt::UserRole + 10. An unknown name gives 0, since an
    // empty QVariant converts to 0.
    qlonglong entryId(const QString& name) const
    {
        return findRow(*_entities, name).data(Qt::UserRole + 10).toLongLong();
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(_client.logIn(_framework), qPrintable(_client.errorString));
        QVERIFY2(_other.logIn(_framework), qPrintable(_other.errorString));
        _otherEntities = _other.platformMaster()->getEntityCatalog();
        _otherTopologies = _other.platformMaster()->getTopologyCatalog();

        _session = CapronaSession::create(_client.helper, this);
        QVERIFY(_session);
        _topologies = new TopologyCatalogModel(this);
        _entities = new EntityCatalogModel(this);
        // The spy has to exist before the catalog is attached: the count is compared right after
        // the call, with no wait, so the signal must come from within setEntryCatalog itself.
        QSignalSpy loaded(_entities, &EntityCatalogModel::catalogLoaded);
        _topologies->setSources(_session->topologyAdministrator());
        _entities->setEntryCatalog(_session->entityEntryCatalog());
        QCOMPARE(loaded.count(), 1);
        // The same catalog again changes nothing.
        _entities->setEntryCatalog(_session->entityEntryCatalog());
        QCOMPARE(loaded.count(), 1);
    }

    void cleanupTestCase()
    {
        // The models go before the logout that ends the session whose catalogs they are attached
        // to. Left to their parent, the test object, they would outlive it. Deleting them by hand
        // also takes them off the parent's list, so they are not deleted twice.
        delete _topologies;
        delete _entities;
        _client.logOut();
        _other.logOut();
        // The session ends some time after the logout, while events are processed, so the
        // framework is stopped only once the session is gone.
        QTRY_VERIFY_WITH_TIMEOUT(CapronaSession::instance() == nullptr, Wait);
        _framework.stop();
    }

    void seededTopologies()
    {
        QCOMPARE(rowNames(*_topologies), QStringList({ "Office Wi-Fi", "Web lab" }));
        QCOMPARE(_topologies->columnCount(), 5);
        QCOMPARE(_topologies->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Short Name"));
        // This column holds the UUID but has no title of its own: the text matches Qt's default
        // header, the section number plus one, here 4 + 1 = 5.
        QCOMPARE(_topologies->headerData(4, Qt::Horizontal).toString(), QStringLiteral("5"));

        const QModelIndex web = findRow(*_topologies, QStringLiteral("Web lab"));
        QVERIFY(web.isValid());
        QCOMPARE(web.data(Cpn::TopologyItem::UuidRole).toString(), WebLabUuid);
        QCOMPARE(web.data(Cpn::TopologyItem::StatusRole).toInt(), 0);
        QCOMPARE(web.sibling(web.row(), 4).data().toString(), WebLabUuid);
        // 47 = 1 + 2 + 4 + 8 + 32: selectable, editable, drag enabled, drop enabled and enabled.
        // The missing 16 would make the row checkable.
        QCOMPARE(int(_topologies->flags(web)), 47);
        // The seeded screenshot, framed.
        QVERIFY(!web.data(Qt::DecorationRole).value<QIcon>().isNull());
        // Just the beginning is compared, because the tooltip goes on after the name and gains a
        // list of users while the topology is open.
        QVERIFY(web.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("<b>Name:&nbsp;</b><i>Web lab</i>")));
        // A flat table: nothing to complete.
        QCOMPARE(_topologies->completer()->model()->rowCount(), 0);
    }

    void seededEntities()
    {
        QCOMPARE(_entities->rowCount(), 1);
        const QModelIndex top = _entities->index(0, 0);
        QCOMPARE(top.data().toString(), QStringLiteral("%1@%2").arg(_session->userName(), _session->masterKey()));
        // The types checked in this slot are 1 for the top folder, 2 for a folder such as Web and
        // 3 for an entry such as debian-web.
        QCOMPARE(EntityCatalogModel::itemTypeOf(top), 1);
        QCOMPARE(rowNames(*_entities, top), QStringList({ "Network", "Servers", "Templates" }));

        const QModelIndex servers = findRow(*_entities, QStringLiteral("Servers"));
        QCOMPARE(rowNames(*_entities, servers), QStringList({ "Web", "alpine-client" }));
        const QModelIndex web = findRow(*_entities, QStringLiteral("Web"));
        QCOMPARE(rowNames(*_entities, web), QStringList({ "debian-web" }));
        QCOMPARE(_entities->rowCount(findRow(*_entities, QStringLiteral("Network"))), 6);
        QCOMPARE(rowNames(*_entities, findRow(*_entities, QStringLiteral("Templates"))),
                 QStringList({ "debian-template" }));

        const QModelIndex debian = findRow(*_entities, QStringLiteral("debian-web"));
        QCOMPARE(EntityCatalogModel::itemTypeOf(web), 2);
        QCOMPARE(EntityCatalogModel::itemTypeOf(debian), 3);
        // The prefix groups rows by kind before name: compared as text, anything starting with 100
        // comes before anything starting with 200, so a folder precedes an entry whatever the two
        // are called.
        QCOMPARE(web.data(Qt::UserRole + 3).toString(), QStringLiteral("100Web"));
        QCOMPARE(debian.data(Qt::UserRole + 3).toString(), QStringLiteral("200debian-web"));
        QCOMPARE(debian.data(Qt::UserRole + 113).toString(), DebianWebUuid);
        QCOMPARE(debian.data(Qt::UserRole + 110).toInt(), 0);
        // entryId() depends on this role holding the catalog's id, and the later slots use it to
        // address entries.
        QCOMPARE(debian.data(Qt::UserRole + 10).toLongLong(),
                 _session->entityEntryCatalog()->entityEntryByUuid(DebianWebUuid)->id());

        // The completer lists what lies below the top folder.
        QAbstractItemModel* names = _entities->completer()->model();
        // The loop visits top-level rows alone, yet it must find debian-web, which sits inside Web
        // inside Servers. The completer's model is thus a flat list, not the tree.
        QStringList listed;
        for (int row = 0; row < names->rowCount(); ++row)
            listed.append(names->index(row, 0).data().toString());
        QVERIFY(listed.contains(QStringLiteral("debian-web")));
        QVERIFY(listed.contains(QStringLiteral("Web")));
        QVERIFY(!listed.contains(top.data().toString()));
    }

    void entityPushes()
    {
        // Added by somebody else: a folder, then an entry moved into it.
        Vsr::FolderPtr folder = new Vsr::Folder;
        // No parent is set, which puts the new folder directly under the top folder, as checked
        // below.
        folder->name = QStringLiteral("Archive");
        const qlonglong archiveId = _otherEntities->addFolder(folder);
        QVERIFY(archiveId > 0);
        // The macro evaluates the whole expression at each attempt, so the row is searched for
        // anew while pushes change the tree.
        QTRY_VERIFY_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("Archive")).isValid(), Wait);
        QCOMPARE(findRow(*_entities, QStringLiteral("Archive")).parent(), _entities->index(0, 0));

        // Taken while the old name can still be found. The id stays the same through the rename
        // and the move, so the remaining steps use it instead of the name.
        const qlonglong diodeId = entryId(QStringLiteral("one-way-diode"));
        Vsr::EntryPtr diode = _otherEntities->getEntry(diodeId);
        diode->name = QStringLiteral("diode (renamed)");
        QVERIFY(_otherEntities->updateEntry(diode));
        QTRY_VERIFY_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("diode (renamed)")).isValid(), Wait);
        QVERIFY(!findRow(*_entities, QStringLiteral("one-way-diode")).isValid());

        // Fetched again so that the move is applied to the entry as the master now holds it, new
        // name included.
        diode = _otherEntities->getEntry(diodeId);
        diode->parentId = archiveId;
        QVERIFY(_otherEntities->updateEntry(diode));
        QTRY_COMPARE_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("diode (renamed)")).parent(),
                                  findRow(*_entities, QStringLiteral("Archive")), Wait);

        // Removed: the folder goes with what it holds.
        QVERIFY(_otherEntities->deleteEntry(_otherEntities->getEntry(diodeId)));
        QTRY_VERIFY_WITH_TIMEOUT(!findRow(*_entities, QStringLiteral("diode (renamed)")).isValid(), Wait);
        QVERIFY(_otherEntities->deleteFolder(archiveId));
        QTRY_VERIFY_WITH_TIMEOUT(!findRow(*_entities, QStringLiteral("Archive")).isValid(), Wait);
    }

    void entityEditSentAsCopy()
    {
        const QModelIndex alpine = findRow(*_entities, QStringLiteral("alpine-client"));
        VsrClient::EntityEntry* cached = _session->entityEntryCatalog()->entityEntry(entryId("alpine-client"));
        QVERIFY(cached);
        // The same value is refused; a new one goes to the platform, and the
        // cached entry changes only with the platform's answer.
        QVERIFY(!_entities->setData(alpine, QStringLiteral("alpine-client")));
        // Column 2 is the description. The true returned here means that the edit was accepted for
        // sending, not that the row has changed.
        QVERIFY(_entities->setData(alpine.sibling(alpine.row(), 2), QStringLiteral("Edited here")));
        // This check has to follow setData at once: as soon as events are processed, the answer
        // may arrive and change the description.
        QCOMPARE(cached->description(), QStringLiteral("Alpine client"));
        QTRY_COMPARE_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("alpine-client")).sibling(alpine.row(), 2).data()
                                      .toString(),
                                  QStringLiteral("Edited here"), Wait);
        // The update was written into the existing object, not into a replacement, so a pointer to
        // an entry stays good across an update.
        QCOMPARE(_session->entityEntryCatalog()->entityEntry(cached->id()), cached);

        // A folder too; an empty name is refused.
        const QModelIndex templates = findRow(*_entities, QStringLiteral("Templates"));
        // Two blanks count as empty, so the name is judged without its surrounding spaces.
        QVERIFY(!_entities->setData(templates, QStringLiteral("  ")));
        QVERIFY(_entities->setData(templates, QStringLiteral("Golden images")));
        QTRY_VERIFY_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("Golden images")).isValid(), Wait);
        // Not editable: the top folder.
        QVERIFY(!_entities->setData(_entities->index(0, 0), QStringLiteral("mine")));
    }

    void entityMovedByDrop()
    {
        // core-switch dragged by its name onto the Servers folder.
        const QModelIndex servers = findRow(*_entities, QStringLiteral("Servers"));
        // mimeData() hands a new object to the caller, which the scoped pointer deletes.
        QScopedPointer<QMimeData> data(_entities->mimeData({ findRow(*_entities, QStringLiteral("core-switch")) }));
        QVERIFY(data->hasFormat(QStringLiteral("caprona/catalog-entry")));
        // Row and column -1 mean a drop on the parent item itself, not between its children. As
        // with an edit, the move shows later, when the platform's update arrives.
        QVERIFY(_entities->dropMimeData(data.data(), Qt::MoveAction, -1, -1, servers));
        QTRY_COMPARE_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("core-switch")).parent(),
                                  findRow(*_entities, QStringLiteral("Servers")), Wait);

        // The Web folder onto the top folder: the catalog's root.
        QScopedPointer<QMimeData> web(_entities->mimeData({ findRow(*_entities, QStringLiteral("Web")) }));
        QVERIFY(_entities->dropMimeData(web.data(), Qt::MoveAction, -1, -1, _entities->index(0, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(findRow(*_entities, QStringLiteral("Web")).parent(), _entities->index(0, 0), Wait);
        // A folder moves with its contents: debian-web is still below Web.
        QCOMPARE(rowNames(*_entities, findRow(*_entities, QStringLiteral("Web"))), QStringList({ "debian-web" }));
    }

    void openTopologyShownInItsRow()
    {
        const QModelIndex web = findRow(*_topologies, QStringLiteral("Web lab"));
        // The model keeps its item in the index's internal pointer, which is what allows the cast.
        // Both index and item are used to the end of the slot, so the row must stay in place
        // meanwhile.
        auto* item = static_cast<Cpn::TopologyItem*>(web.internalPointer());
        QVERIFY(!item->isLoaded());
        QSignalSpy changed(_topologies, &QAbstractItemModel::dataChanged);

        // The callback fills these locals by reference. The separate flag tells "answered with no
        // topology" from "not answered yet", which a null pointer alone could not.
        VsrClient::Topology* opened = nullptr;
        bool answered = false;
        _session->topologyManager()->loadTopologyByUUID(WebLabUuid, [&](VsrClient::Topology* topology) {
            opened = topology;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, Wait);
        QVERIFY(opened);
        // The item takes up the topology on its own path, not through the callback above, so it
        // gets its own wait.
        QTRY_COMPARE_WITH_TIMEOUT(item->topology(), opened, Wait);
        QVERIFY(changed.count() > 0);
        // The item passes on the users of the open topology, and the tooltip counts their
        // connections: (1), because this session alone opened it, although _other is logged in as
        // well.
        QCOMPARE(item->connectedUsers(), opened->connectedUsers());
        // The user who opened it is listed with the number of connections.
        QTRY_VERIFY_WITH_TIMEOUT(web.data(Qt::ToolTipRole).toString().endsWith(
                                     QStringLiteral("<br/><b>Users</b>:&nbsp;%1 (1)").arg(_session->userName())),
                                 Wait);
        QCOMPARE(web.data().toString(), QStringLiteral("Web lab"));

        // Unloading takes the users out of the tooltip again, while the row itself stays in the
        // catalog.
        _session->topologyManager()->unloadTopologyByUUID(WebLabUuid);
        QTRY_VERIFY_WITH_TIMEOUT(!item->isLoaded(), Wait);
        QVERIFY(!web.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Users")));
    }

    void topologyPushesAndEdits()
    {
        // One index serves for both edits, which relies on their changing the row where it stands.
        const QModelIndex office = findRow(*_topologies, QStringLiteral("Office Wi-Fi"));
        const qlonglong officeId = topologyEntryId(_other.platformMaster(), QStringLiteral("Office Wi-Fi"));
        QVERIFY(officeId > 0);

        // Changed by somebody else.
        Vsr::EntryPtr data = _otherTopologies->getEntry(officeId);
        data->description = QStringLiteral("Changed elsewhere");
        QVERIFY(_otherTopologies->updateEntry(data));
        QTRY_COMPARE_WITH_TIMEOUT(office.sibling(office.row(), 2).data().toString(),
                                  QStringLiteral("Changed elsewhere"), Wait);

        // Edited here: sent as a copy, the row changes with the answer.
        VsrClient::TopologyEntry* cached = _session->topologyEntryCatalog()->topologyEntry(officeId);
        // Column 3 holds the tags. The next line looks at the cached entry before events are
        // processed, so it must still have the old ones.
        QVERIFY(_topologies->setData(office.sibling(office.row(), 3), QStringLiteral("wifi, office")));
        QVERIFY(cached->tagsString() != QStringLiteral("wifi, office"));
        QTRY_COMPARE_WITH_TIMEOUT(office.sibling(office.row(), 3).data().toString(), QStringLiteral("wifi, office"),
                                  Wait);
        // Column 4, the UUID, identifies the topology and is refused as an edit, although the
        // row's name can be edited.
        QVERIFY(!_topologies->setData(office.sibling(office.row(), 4), QStringLiteral("new-uuid")));

        // Removed by somebody else: exactly that row goes.
        QVERIFY(_otherTopologies->deleteEntry(_otherTopologies->getEntry(officeId)));
        // Two rows were seeded, so one is left. From here on the index and the cached pointer of
        // the removed entry must not be used.
        QTRY_COMPARE_WITH_TIMEOUT(_topologies->rowCount(), 1, Wait);
        QCOMPARE(rowNames(*_topologies), QStringList({ "Web lab" }));
    }

    void clearedAtTheEnd()
    {
        // The top folder goes too: the count drops to 0, not to 1.
        _entities->clear();
        QCOMPARE(_entities->rowCount(), 0);
        // The catalog stays attached: attaching it again does nothing.
        _entities->setEntryCatalog(_session->entityEntryCatalog());
        QCOMPARE(_entities->rowCount(), 0);
        _topologies->reset();
        QCOMPARE(_topologies->rowCount(), 0);
        // There is no row 0 any more, so setData has to answer false without reaching for an item.
        QVERIFY(!_topologies->setData(_topologies->index(0, 0), QStringLiteral("x")));
    }
};

// Supplies main() with a GUI application object, which the icons and completers need.
QTEST_MAIN(tst_GcCatalogModels)
#include "tst_gccatalogmodels.moc"
