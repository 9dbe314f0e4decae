/*
 * Plans on which nodes undefined entities will run, asks the platform to fill in the open choices,
 * and defines the entities once the user accepts. The plan lives in m_rows, keyed by entity id;
 * m_model holds the table's copy, shown through a sorting proxy. Edits of the check and node
 * columns reach the two nodeChangeTo slots, which update m_rows and move estimates between the
 * node panels. An overload signal from a panel writes a message into the rows planned on that
 * node. Compute and OK first compare the plan with the live topology, and a mismatch rebuilds
 * everything.
 */
#include "LoadBalancerDialog.h"
#include "ui_LoadBalancerDialog.h"

#include "ListNodeDelegate.h"
#include "LoadBalancerModel.h"
#include "NodeResourceWidget.h"

#include <CapronaSession.h>
#include <ResourceCache.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <common/entries.h>
#include <common/exceptions.h>

#include <Ice/LocalException.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSpacerItem>

namespace Cpn
{

namespace
{

// The names the platform gives its balancing behaviours, for the catalogue:
// a known name is shown in the interface's language, any other as it comes.
[[maybe_unused]] const char* const KnownBehaviorNames[] = {
    QT_TRANSLATE_NOOP("Cpn::LoadBalancerDialog", "Spread over the nodes"),
    QT_TRANSLATE_NOOP("Cpn::LoadBalancerDialog", "Fill the first node"),
};

QString behaviorDisplayName(const QString& name)
{
    // The context must stay the one used in the table above, or the catalogue lookup misses and
    // the name comes back untranslated.
    return QCoreApplication::translate("Cpn::LoadBalancerDialog", name.toUtf8().constData());
}

// The row's node field also carries the Auto and "not defined" markers, which must not be used to
// find a panel or to define an entity.
bool isNodeKey(const QString& node)
{
    return !node.isEmpty() && node != LoadBalancerRow::AutoNode && node != LoadBalancerRow::NoNode;
}

// The virtual processors and the memory (MiB) an entry asks of a node.
QPair<qint64, qint64> entryResources(const Vsr::EntityEntryPtr& entry)
{
    // The integer division drops any remainder, so 2097152 becomes 2048 and 1536 becomes 1. An
    // entry that is not a domain, or a null one, counts as zero on both sides and leaves the
    // estimates unchanged.
    if (const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry))
        return qMakePair<qint64, qint64>(domain->vcpuCount, domain->memory / 1024);
    return qMakePair<qint64, qint64>(0, 0);
}

} // namespace

LoadBalancerDialog::LoadBalancerDialog(const QList<VsrClient::GenericEntity*>& selection,
                                       VsrClient::Topology* topology, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
    m_topology(topology)
{
    CapronaSession* session = CapronaSession::instance();
    // Without a session the monitor stays null; the code below tests it before use and then
    // behaves as if there were no nodes.
    m_platformMonitor = session ? session->platformMonitor() : nullptr;
    m_model = new LoadBalancerModel(this);
    // Column 2 gets the node combo boxes and column 0 the check boxes, the same numbers that
    // setModelData callers use.
    m_delegate = new ListNodeDelegate(2, 0, this);
    ui = new Ui::LoadBalancerDialog;
    ui->setupUi(this);
    ui->buttonReset->setIcon(iconFromResource(QStringLiteral(":/icons/generate--14.svgh")));
    ui->buttonCompute->setIcon(iconFromResource(QStringLiteral(":/icons/play--14.svgh")));

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(LoadBalancerModel::SortRole);
    m_proxy->setFilterKeyColumn(0);
    ui->tableView->setModel(m_proxy);
    ui->tableView->hideColumn(3);
    ui->tableView->hideColumn(4);
    ui->tableView->sortByColumn(0, Qt::AscendingOrder);
    for (int column = 0; column <= 4; ++column)
        ui->tableView->resizeColumnToContents(column);
    ui->tableView->disableHeaderDoubleClick();
    ui->tableView->horizontalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
    ui->tableView->setItemDelegate(m_delegate);
    // Connected, with the delegate already set, before initialize() loads the rows, so that the
    // first load opens the editors too.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &LoadBalancerDialog::_modelResetSlot);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &LoadBalancerDialog::_rowsInsertedSlot);

    ui->tableView->addAction(ui->actionSelectAll);
    ui->tableView->addAction(ui->actionUnselect_All);
    ui->tableView->addAction(ui->actionInverse_Selection);
    ui->tableView->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_nodeSpacer = new QSpacerItem(2, 4, QSizePolicy::Minimum, QSizePolicy::Expanding);
    createNoNodeLabel();

    fillBehaviors();
    // Needs the model, the delegate, the spacer and the label created above, since it fills the
    // table and then lays out the node panels.
    initialize(selection);

    ui->buttonBox->button(QDialogButtonBox::Ok)->setProperty("class", QStringLiteral("btn--primary"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setProperty("class", QStringLiteral("btn--secondary"));
    ui->buttonBox->setStyleSheet(qApp->styleSheet());

    if (m_platformMonitor) {
        connect(m_platformMonitor, &VsrClient::PlatformMonitor::nodeAdded, this, &LoadBalancerDialog::_nodeAddedSlot);
        connect(m_platformMonitor, &VsrClient::PlatformMonitor::nodeRemoved, this,
                &LoadBalancerDialog::_nodeRemovedSlot);
    }
}

LoadBalancerDialog::~LoadBalancerDialog()
{
    // Comes first because it still uses the delegate, the model and the form. It also takes the
    // spacer out of its layout, so that the delete below is the spacer's only one.
    clearAll();
    delete m_nodeSpacer;
    delete m_model;
    m_model = nullptr;
    delete ui;
}

LoadBalancerModel* LoadBalancerDialog::model() const
{
    return m_model;
}

ListNodeDelegate* LoadBalancerDialog::delegate() const
{
    return m_delegate;
}

// Null when the node has no panel, for instance after it was removed.
NodeResourceWidget* LoadBalancerDialog::nodeWidget(const QString& key) const
{
    return m_nodeWidgets.value(key, nullptr);
}

// The text of the last failed computation; it is emptied when the next one starts.
QString LoadBalancerDialog::computeError() const
{
    return m_computeError;
}

void LoadBalancerDialog::createNoNodeLabel()
{
    // Created without a parent; loadNodes() puts it in the layout, which gives it one. clearAll()
    // drops the label, so loadNodes() calls this again after a reset.
    m_noNodeLabel = new QLabel(tr("No node is registered with the master"));
    m_noNodeLabel->setAlignment(Qt::AlignHCenter);
    m_noNodeLabel->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
    m_noNodeLabel->hide();
}

void LoadBalancerDialog::fillBehaviors()
{
    if (!m_topology)
        return;
    const Vsr::BalancingBehaviorMap behaviors = m_topology->behaviorMap();
    // The Compute handler uses the combo box index as the key into the behaviour map, so the order
    // of the items here has to agree with the map's keys, counted from 0.
    for (auto it = behaviors.cbegin(); it != behaviors.cend(); ++it)
        ui->comboBox->addItem(behaviorDisplayName(it->name));
}

// With fresh false the state, node, information and icon are not worked out, which is enough for
// validateEntities() to compare resources and the defined flag. With fresh true the row gets its
// starting plan.
LoadBalancerRow LoadBalancerDialog::buildRow(VsrClient::GenericEntity* entity, bool fresh)
{
    LoadBalancerRow row;
    row.id = entity->id();
    row.shortName = entity->name();
    row.toolTip = entityToolTip(entity);
    row.supportedNodes = entity->supportedNodes();
    VsrClient::EntityEntry* entry = entity->entry();
    const QPair<qint64, qint64> resources =
        entryResources(entry ? entry->entityEntryPtr() : Vsr::EntityEntryPtr());
    row.cpu = resources.first;
    row.memory = resources.second;
    row.defined = entity->isDefined();
    if (fresh) {
        // State 0 takes part in the plan, 1 is left out by choice, and 2 is fixed, either because
        // the entity is already defined or because no node can host it. A new row starts as 0 on
        // Auto.
        row.state = 0;
        row.node = LoadBalancerRow::AutoNode;
        row.information = QStringLiteral("");
        row.icon = typeIconPixmap(entity->entryTypeId(), false);
        if (row.defined) {
            row.state = 2;
            row.node = entity->nodeName();
        } else if (row.supportedNodes.isEmpty()) {
            row.state = 2;
            row.node = LoadBalancerRow::NoNode;
            row.information = tr("No node available");
        }
    }
    return row;
}

// Also subscribes to each entity's refresh signal. It runs again on resets and checks, so the
// connection is unique to keep one refresh from being handled several times.
QHash<qlonglong, LoadBalancerRow> LoadBalancerDialog::buildRows(bool fresh)
{
    QHash<qlonglong, LoadBalancerRow> rows;
    if (!m_topology)
        return rows;
    const QHash<qlonglong, VsrClient::GenericEntity*> entities = m_topology->entities(false);
    for (VsrClient::GenericEntity* entity : entities) {
        connect(entity, &VsrClient::GenericEntity::refreshed, this, &LoadBalancerDialog::_entityRefreshedSlot,
                Qt::UniqueConnection);
        const LoadBalancerRow row = buildRow(entity, fresh);
        // One free row is enough to allow a computation. A checking pass, with fresh false, leaves
        // the flag as it is.
        if (fresh && row.state == 0)
            m_computeEnabled = true;
        rows.insert(row.id, row);
    }
    return rows;
}

// An empty selection means that all free entities take part. Otherwise the free ones outside it
// start unchecked: with entities 1, 2 and 3 free and only 2 selected, rows 1 and 3 get state 1 and
// no node.
void LoadBalancerDialog::loadRows(const QList<VsrClient::GenericEntity*>& selection)
{
    m_rows = buildRows(true);
    if (selection.isEmpty())
        return;
    QSet<qlonglong> selected;
    for (VsrClient::GenericEntity* entity : selection)
        selected.insert(entity->id());
    for (LoadBalancerRow& row : m_rows) {
        // The test on Auto spares rows in state 2, whose node is already a real one or "not
        // defined".
        if (!selected.contains(row.id) && row.node == LoadBalancerRow::AutoNode) {
            row.state = 1;
            row.node = LoadBalancerRow::NoNode;
        }
    }
}

void LoadBalancerDialog::initialize(const QList<VsrClient::GenericEntity*>& selection)
{
    // Rows come before nodes, because adding a panel and reporting its overload both go through
    // m_rows.
    loadRows(selection);
    m_model->setRows(m_rows.values());
    if (m_rows.isEmpty()) {
        ui->actionSelectAll->setEnabled(false);
        ui->actionUnselect_All->setEnabled(false);
        ui->actionInverse_Selection->setEnabled(false);
    }
    loadNodes();
}

void LoadBalancerDialog::loadNodes()
{
    // The spacer and the label are the last two items of the layout, in this order;
    // addNodeWidget() and removeNodeWidget() count on exactly these two.
    ui->verticalLayout_2->addItem(m_nodeSpacer);
    if (!m_noNodeLabel)
        createNoNodeLabel();
    ui->verticalLayout_2->addWidget(m_noNodeLabel);
    const QHash<QString, VsrClient::NodeInformation*> nodes =
        m_platformMonitor ? m_platformMonitor->nodeInformations() : QHash<QString, VsrClient::NodeInformation*>();
    if (nodes.isEmpty()) {
        showNoNode();
        return;
    }
    QHash<QString, int> flags;
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        addNodeWidget(it.key(), it.value());
        int word = 1;
        // The comparison is strict: 8 processors allocated out of 8 is full but not overloaded, 9
        // out of 8 is.
        if (it.value()->allocatedVirtualProcessors() > it.value()->maxVirtualProcessors())
            word += NodeResourceWidget::ProcessorsOverloaded;
        if (it.value()->allocatedMemory() > it.value()->maxMemory())
            word += NodeResourceWidget::MemoryOverloaded;
        flags.insert(it.key(), word);
    }
    // Reported once all panels exist, so that nodes already overloaded before any planning have
    // their message stored for rows moved there later.
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        _overloadedSlot(it.key(), it.value());
    setControlsEnabled(true, false);
}

void LoadBalancerDialog::addNodeWidget(const QString& key, VsrClient::NodeInformation* node)
{
    if (!node)
        return;
    if (m_noNodeLabel && m_noNodeLabel->isVisible())
        m_noNodeLabel->hide();
    // A node announced twice has its panel replaced, so there is one panel per key.
    if (NodeResourceWidget* old = m_nodeWidgets.take(key)) {
        ui->verticalLayout_2->removeWidget(old);
        old->deleteLater();
    }
    auto* widget = new NodeResourceWidget(node, this);
    m_nodeWidgets.insert(key, widget);
    // Inserts ahead of the spacer and the label: the first panel sees a count of 2 and goes to
    // index 0, the fourth sees 5 and goes to index 3, after its predecessors.
    ui->verticalLayout_2->insertWidget(qMax(0, ui->verticalLayout_2->count() - 2), widget);
    // Connected before the estimates are added below, so that an overload they cause is not
    // missed.
    connect(widget, &NodeResourceWidget::overloaded, this, &LoadBalancerDialog::_overloadedSlot);
    // Rows planned on this node before its panel was (re)built, such as a
    // node that left and came back, count on the new panel: moving them
    // away later withdraws what was added here.
    for (const LoadBalancerRow& row : qAsConst(m_rows)) {
        if (row.state == 0 && row.node == key)
            widget->addEstimate(row.cpu, row.memory);
    }
}

// Rows planned on the node keep its key, which lets addNodeWidget() count them again if the node
// returns.
void LoadBalancerDialog::removeNodeWidget(const QString& key)
{
    NodeResourceWidget* widget = m_nodeWidgets.take(key);
    if (!widget)
        return;
    ui->verticalLayout_2->removeWidget(widget);
    // The panel lives on until the event loop deletes it; cut off here, it can no longer report an
    // overload for a node that is gone.
    disconnect(widget, nullptr, this, nullptr);
    widget->deleteLater();
    // Two items left means just the spacer and the label.
    if (ui->verticalLayout_2->count() <= 2)
        showNoNode();
}

// When not busy this hides the progress bar, so a caller that wants to show something in it must
// do so afterwards. Compute also needs at least one row left to the platform, which
// m_computeEnabled tracks.
void LoadBalancerDialog::setControlsEnabled(bool enabled, bool busy)
{
    ui->progressBar->setVisible(busy);
    if (busy) {
        // The busy indicator, until the computation answers.
        ui->progressBar->setRange(0, 0);
        ui->progressBar->setFormat(tr("Loading..."));
        m_computeError.clear();
    }
    ui->tableView->setEnabled(enabled);
    ui->comboBox->setEnabled(enabled);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enabled);
    ui->buttonReset->setEnabled(enabled);
    ui->buttonCompute->setEnabled(enabled && m_computeEnabled);
}

void LoadBalancerDialog::showNoNode()
{
    if (m_noNodeLabel)
        m_noNodeLabel->show();
    // Cancel is untouched, so the dialog can still be closed; a node being added enables the rest
    // again.
    setControlsEnabled(false, false);
}

// Turns a panel's flags into a message, remembers it per node, and writes it to the rows planned
// there. Nothing is written when the message is the same as before, or when there was none and
// there is still none.
void LoadBalancerDialog::_overloadedSlot(QString key, int flags)
{
    const bool processors = flags & NodeResourceWidget::ProcessorsOverloaded;
    const bool memory = flags & NodeResourceWidget::MemoryOverloaded;
    QString message;
    if (processors && memory)
        message = QObject::tr("Cpu and Memory overflow");
    else if (processors)
        message = QObject::tr("Cpu overflow");
    else if (memory)
        message = QObject::tr("Memory overflow");
    if (!message.isNull()) {
        if (m_overloadMessages.value(key) == message)
            return;
        m_overloadMessages.insert(key, message);
    } else {
        if (m_overloadMessages.value(key).isEmpty())
            return;
        // The entry is kept with an empty text, not removed, so a row moved here later has its
        // message cell written as empty.
        m_overloadMessages.insert(key, QString());
    }
    const QString stored = m_overloadMessages.value(key);
    for (const LoadBalancerRow& row : qAsConst(m_rows)) {
        if (row.node == key && row.state == 0)
            setModelData(row.id, 5, stored);
    }
}

// Takes a row of the source model, not of the sorted proxy. An id that is no longer in the table
// is ignored.
void LoadBalancerDialog::setModelData(qlonglong id, int column, const QVariant& value)
{
    const int row = m_model->rowForId(id);
    if (row >= 0)
        m_model->setData(m_model->index(row, column), value, Qt::EditRole);
}

// Applies a new node choice to the plan: moves the row's estimate from the old panel to the new
// one, swaps the overload message, and brings the check state in line. Choosing the same node
// again stops early, so the estimate is not counted twice.
void LoadBalancerDialog::nodeChangeToComboboxSlot(qlonglong id, QString node)
{
    auto it = m_rows.find(id);
    if (it == m_rows.end())
        return;
    const QString old = it->node;
    // Stored before any panel is touched, because an overload signal raised below picks its rows
    // by their current node.
    it->node = node;
    if (old == node)
        return;
    if (node == LoadBalancerRow::AutoNode) {
        m_computeEnabled = true;
    } else {
        m_computeEnabled = false;
        for (const LoadBalancerRow& row : qAsConst(m_rows))
            m_computeEnabled = m_computeEnabled || row.node == LoadBalancerRow::AutoNode;
    }
    const int modelRow = m_model->rowForId(id);
    if (modelRow < 0)
        return;
    const LoadBalancerRow row = *it;
    // Moving a row of 4 processors from A to B takes 4 off A and adds 4 to B. Coming from Auto
    // there is nothing to take off, and going to Auto nothing to add.
    if (isNodeKey(old)) {
        setModelData(id, 5, QString());
        if (NodeResourceWidget* widget = m_nodeWidgets.value(old, nullptr))
            widget->removeEstimate(row.cpu, row.memory);
    }
    if (isNodeKey(node)) {
        if (m_overloadMessages.contains(node))
            setModelData(id, 5, m_overloadMessages.value(node));
        if (NodeResourceWidget* widget = m_nodeWidgets.value(node, nullptr))
            widget->addEstimate(row.cpu, row.memory);
    }
    // Looked up again instead of reusing the earlier iterator, since the model and panel calls in
    // between can lead back into this dialog.
    auto current = m_rows.find(id);
    // "Not defined" unchecks a checked row, and a real node or Auto checks an unchecked one; state
    // 2 stays. The new state is stored before the model is told, so a check change that comes back
    // finds it equal and returns.
    if (current->state == 0 && node == LoadBalancerRow::NoNode) {
        current->state = 1;
        setModelData(id, 0, 1);
    } else if (current->state == 1) {
        current->state = 0;
        setModelData(id, 0, 0);
    }
    ui->buttonCompute->setEnabled(m_computeEnabled);
}

// Checking a row puts it on Auto; unchecking it withdraws its estimate and sets "not defined".
// Defined entities cannot be changed, and an unchanged state is ignored.
void LoadBalancerDialog::nodeChangeToCheckSlot(qlonglong id, int checkState)
{
    auto it = m_rows.find(id);
    if (it == m_rows.end() || it->defined || it->state == checkState)
        return;
    it->state = checkState;
    if (checkState == 0) {
        m_computeEnabled = true;
        it->node = LoadBalancerRow::AutoNode;
    } else {
        m_computeEnabled = false;
        // Auto was never counted on a panel. A real node gives back what the row had added, and
        // this has to happen before the node is overwritten below.
        if (it->node != LoadBalancerRow::AutoNode) {
            if (NodeResourceWidget* widget = m_nodeWidgets.value(it->node, nullptr))
                widget->removeEstimate(it->cpu, it->memory);
        }
        it->node = LoadBalancerRow::NoNode;
        for (const LoadBalancerRow& row : qAsConst(m_rows))
            m_computeEnabled = m_computeEnabled || (row.state == 0 && row.node == LoadBalancerRow::AutoNode);
    }
    if (m_model->rowForId(id) < 0)
        return;
    const LoadBalancerRow row = *it;
    // m_rows already holds this node, so if the write comes back as a node change it is seen as no
    // change and does not touch the estimates again.
    setModelData(id, 2, row.node);
    // Derived from the node: after unchecking, a row with supported nodes is on "not defined" and
    // gets 1; after checking it is on Auto and gets 0.
    setModelData(id, 0, row.node == LoadBalancerRow::NoNode && !row.supportedNodes.isEmpty() ? 1 : 0);
    ui->buttonCompute->setEnabled(m_computeEnabled);
}

void LoadBalancerDialog::on_actionSelectAll_triggered()
{
    // Works on a copy of the rows, because writing the model can change m_rows during the loop.
    // Rows in state 2 are passed over.
    for (const LoadBalancerRow& row : m_rows.values()) {
        if (row.state == 1)
            setModelData(row.id, 0, 0);
    }
}

void LoadBalancerDialog::on_actionUnselect_All_triggered()
{
    for (const LoadBalancerRow& row : m_rows.values()) {
        if (row.state == 0)
            setModelData(row.id, 0, 1);
    }
}

void LoadBalancerDialog::on_actionInverse_Selection_triggered()
{
    // The copy also fixes the state each row is judged by, so a row is flipped once.
    for (const LoadBalancerRow& row : m_rows.values()) {
        if (row.state == 0)
            setModelData(row.id, 0, 1);
        else if (row.state == 1)
            setModelData(row.id, 0, 0);
    }
}

// Returns the first difference found between the plan and the topology, or an empty string. The
// first pass covers rows that take part and compares resources too; the second covers all rows,
// unchecked ones included, for existence and the defined flag. Entities created since the plan was
// loaded are not reported.
QString LoadBalancerDialog::validateEntities()
{
    const QHash<qlonglong, LoadBalancerRow> now = buildRows(false);
    for (const LoadBalancerRow& row : qAsConst(m_rows)) {
        if (row.state != 0 || row.node == LoadBalancerRow::NoNode)
            continue;
        if (!now.contains(row.id))
            return tr("Entity \"%1\" does not exist").arg(row.shortName);
        // Indexing a const hash returns a copy, which this reference keeps alive to the end of the
        // iteration.
        const LoadBalancerRow& fresh = now[row.id];
        if (fresh.cpu != row.cpu || fresh.memory != row.memory)
            return tr("Properties of \"%1\" have changed").arg(row.shortName);
        if (fresh.defined != row.defined)
            return fresh.defined ? tr("\"%1\" is already defined").arg(row.shortName)
                                 : tr("\"%1\" is not defined").arg(row.shortName);
    }
    for (const LoadBalancerRow& row : qAsConst(m_rows)) {
        VsrClient::GenericEntity* entity = m_topology ? m_topology->entity(row.id) : nullptr;
        if (!entity)
            return tr("Entity \"%1\" does not exist").arg(row.shortName);
        if (entity->isDefined() != row.defined)
            return tr("Status of \"%1\" have changed").arg(row.shortName);
    }
    return QString();
}

QString LoadBalancerDialog::validateNodes()
{
    for (NodeResourceWidget* widget : qAsConst(m_nodeWidgets)) {
        VsrClient::NodeInformation* node =
            m_platformMonitor ? m_platformMonitor->nodeInformation(widget->key()) : nullptr;
        if (!node)
            return tr("Node \"%1\" does not exist").arg(widget->name());
        // Memory goes through the panel's own conversion first, so that both sides are in the same
        // unit.
        if (node->allocatedVirtualProcessors() != widget->currentProcessors()
            || NodeResourceWidget::memoryMiB(node->allocatedMemory()) != widget->currentMemory())
            return tr("Node \"%1\" state changed.").arg(widget->name());
    }
    return QString();
}

// On failure the user has been warned and the dialog reset by the time this returns, so a caller
// must drop what it was doing: the plan it started from is gone.
bool LoadBalancerDialog::checkConsistency()
{
    QString message = validateEntities();
    if (message.isEmpty())
        message = validateNodes();
    if (!message.isEmpty()) {
        showResetWarning(message);
        return false;
    }
    setControlsEnabled(true, false);
    return true;
}

void LoadBalancerDialog::showResetWarning(const QString& message)
{
    // The names in the message come from the platform: escaped, since the
    // box shows the text as markup.
    QString text = message.toHtmlEscaped() + tr("<br/>The load balancer will reset.");
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
    // Runs after the user has closed the box, so the old plan stays on screen behind the message.
    resetAll();
}

void LoadBalancerDialog::on_buttonCompute_clicked()
{
    if (!checkConsistency() || !m_topology || !m_topology->proxy())
        return;
    Vsr::LongDefineInfoMap infos;
    for (const LoadBalancerRow& row : qAsConst(m_rows)) {
        // Leaves out entities already defined, those no node can host, and unchecked ones. Rows
        // with a node picked by hand are sent along with it, Auto rows with an empty name.
        if (row.defined || row.supportedNodes.isEmpty() || row.state != 0)
            continue;
        Vsr::DefineInfo info;
        info.entityId = row.id;
        info.flag = true;
        info.node = row.node == LoadBalancerRow::AutoNode ? QString() : row.node;
        info.detail = QString();
        infos.insert(row.id, info);
    }
    const Vsr::BalancingBehaviorMap behaviors = m_topology->behaviorMap();
    const int current = ui->comboBox->currentIndex();
    // An index that is not a key of the map, such as -1 for an empty combo box, falls back to 0.
    const int behavior = behaviors.contains(current) ? int(behaviors.value(current).behavior) : 0;
    // Returns at once; one of the two slots gets the answer later. The controls are locked
    // meanwhile, so the user cannot change the plan that was sent.
    m_topology->proxy()->begin_computeDefineInfos(infos, Vsr::BalancingBehavior(behavior), this,
                                                  &LoadBalancerDialog::_computeDefineInfosSlot, this,
                                                  &LoadBalancerDialog::_computeFailedSlot);
    setControlsEnabled(false, true);
}

void LoadBalancerDialog::_computeDefineInfosSlot(::Vsr::LongDefineInfoMap result)
{
    // The answer goes into the node column as if picked there, and ids no longer in the table are
    // skipped. The controls come back last, so that Compute reflects the rows after the change.
    for (auto it = result.cbegin(); it != result.cend(); ++it)
        setModelData(it->entityId, 2, it->node);
    setControlsEnabled(true, false);
}

void LoadBalancerDialog::_computeFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    // The busy bar stops and says why, and the plan can be changed again.
    // A platform error says why; an error the operation does not declare
    // arrives as an unknown exception that names it.
    QString reason;
    if (const auto* error = dynamic_cast<const Vsr::VsrError*>(exception.data()))
        reason = error->message;
    else if (const auto* unknown = dynamic_cast<const Ice::UnknownException*>(exception.data()))
        reason = QString::fromStdString(unknown->unknown);
    // With no text to show, the exception's type id stands in; a null exception leaves the reason
    // empty.
    if (reason.isEmpty() && exception)
        reason = QString::fromStdString(exception->ice_id());
    // Type ids start with the global scope, so "::Vsr::VsrError" is shown as "Vsr::VsrError".
    if (reason.startsWith(QLatin1String("::")))
        reason.remove(0, 2);
    m_computeError = tr("Computation failed: %1").arg(reason);
    setControlsEnabled(true, false);
    // Has to follow setControlsEnabled(), which hides the bar. The range 0 to 1 ends the busy
    // animation left by 0 to 0.
    ui->progressBar->setRange(0, 1);
    ui->progressBar->setValue(0);
    ui->progressBar->setFormat(m_computeError);
    ui->progressBar->setToolTip(m_computeError);
    ui->progressBar->setVisible(true);
}

void LoadBalancerDialog::on_buttonReset_clicked()
{
    // Sends checked rows with a real node back to Auto, over a copy since the writes can change
    // m_rows. Unchecked rows stay unchecked, unless the check that follows finds a difference and
    // resets everything.
    for (const LoadBalancerRow& row : m_rows.values()) {
        if (!row.defined && isNodeKey(row.node) && row.state == 0)
            setModelData(row.id, 2, LoadBalancerRow::AutoNode);
    }
    checkConsistency();
}

// Defines the checked rows that have a real node; those still on Auto stay undefined. If the check
// fails the dialog stays open with a fresh plan.
void LoadBalancerDialog::on_buttonBox_accepted()
{
    if (!checkConsistency() || !m_topology)
        return;
    const QHash<qlonglong, VsrClient::GenericEntity*> entities = m_topology->entities(false);
    for (const LoadBalancerRow& row : qAsConst(m_rows)) {
        if (row.defined || !isNodeKey(row.node) || row.state != 0)
            continue;
        if (VsrClient::GenericEntity* entity = entities.value(row.id, nullptr))
            entity->define(row.node);
    }
    accept();
}

// Takes over the entity's new properties but keeps the user's choice: the state stays, and so does
// the node unless the entity is now defined, in which case its actual node is shown.
void LoadBalancerDialog::_entityRefreshedSlot(VsrClient::GenericEntity* entity)
{
    if (!entity || !m_rows.contains(entity->id()))
        return;
    const LoadBalancerRow old = m_rows.value(entity->id());
    LoadBalancerRow row = buildRow(entity, true);
    if (!row.defined)
        row.node = old.node;
    row.state = old.state;
    m_rows.insert(row.id, row);
    m_model->updateRow(row.id, row);
    const int modelRow = m_model->rowForId(row.id);
    m_delegate->updateEditors(row.id, m_model->index(modelRow, 2));
}

void LoadBalancerDialog::_modelResetSlot()
{
    // A reset is handled as if all rows had been inserted. For an empty table the last row is -1
    // and the loop does not run.
    _rowsInsertedSlot(QModelIndex(), 0, m_proxy->rowCount() - 1);
}

void LoadBalancerDialog::_rowsInsertedSlot(const QModelIndex&, int start, int end)
{
    for (int row = start; row <= end; ++row) {
        // Indexes come from the proxy because that is the model the view shows; one from m_model
        // would not be valid there.
        const QModelIndex node = m_proxy->index(row, 2);
        ui->tableView->openPersistentEditor(node);
        ui->tableView->openPersistentEditor(m_proxy->index(row, 0));
        // The node column is as wide as its combo boxes need.
        if (QWidget* editor = ui->tableView->indexWidget(node))
            ui->tableView->setColumnWidth(2, qMax(ui->tableView->columnWidth(2), editor->sizeHint().width() + 2));
    }
}

void LoadBalancerDialog::_nodeAddedSlot(QString nodeKey)
{
    addNodeWidget(nodeKey, m_platformMonitor ? m_platformMonitor->nodeInformation(nodeKey) : nullptr);
    // Lifts the lock that showNoNode() put on the controls.
    setControlsEnabled(true, false);
}

void LoadBalancerDialog::_nodeRemovedSlot(QString nodeKey)
{
    removeNodeWidget(nodeKey);
}

// Empties the dialog for a reset or for destruction. The adapters go first, as they report on the
// rows and the model cleared next.
void LoadBalancerDialog::clearAll()
{
    m_delegate->clearAdapters();
    m_model->clear();
    m_rows.clear();
    for (NodeResourceWidget* widget : qAsConst(m_nodeWidgets)) {
        ui->verticalLayout_2->removeWidget(widget);
        delete widget;
    }
    m_nodeWidgets.clear();
    // Removing the item from the layout does not delete it; loadNodes() adds the same spacer
    // again, or the destructor frees it.
    if (ui->verticalLayout_2->indexOf(m_nodeSpacer) >= 0)
        ui->verticalLayout_2->removeItem(m_nodeSpacer);
    if (m_noNodeLabel) {
        ui->verticalLayout_2->removeWidget(m_noNodeLabel);
        m_noNodeLabel->deleteLater();
        // Set to null so that loadNodes() creates a new label and does not reuse the one about to
        // be deleted.
        m_noNodeLabel = nullptr;
    }
    m_overloadMessages.clear();
}

void LoadBalancerDialog::resetAll()
{
    clearAll();
    // The empty selection brings every free entity back into the plan, even if the dialog was
    // opened for a few of them.
    initialize(QList<VsrClient::GenericEntity*>());
}

} // namespace Cpn
