/*
 * Ties together the entity table, its delegate and one load panel per node, and holds the plan
 * that links them. Entities are addressed by their numeric id and nodes by their string key, in
 * the slots as in the hashes, so a choice stays tied to its entity whatever row shows it. A manual
 * choice arrives through the two nodeChange slots, a computation ends in either the result slot or
 * the failure slot, and a panel reports an overload by key and flags.
 */
#ifndef CPN_LOADBALANCERDIALOG_H
#define CPN_LOADBALANCERDIALOG_H

#include "LoadBalancerRow.h"

#include <common/topology.h>

#include <Ice/Exception.h>

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSharedPointer>

class QLabel;
class QSortFilterProxyModel;
class QSpacerItem;

namespace Ui
{
class LoadBalancerDialog;
}

namespace VsrClient
{
class GenericEntity;
class NodeInformation;
class PlatformMonitor;
class Topology;
}

namespace Cpn
{

class ListNodeDelegate;
class LoadBalancerModel;
class NodeResourceWidget;

// Plans on which node each entity of a topology is defined, by hand or by
// the platform's computation, shows what the plan does to each node's
// load, and defines the entities on OK.
class LoadBalancerDialog : public QDialog
{
    Q_OBJECT

public:
    LoadBalancerDialog(const QList<VsrClient::GenericEntity*>& selection, VsrClient::Topology* topology,
                       QWidget* parent);
    ~LoadBalancerDialog() override;

    LoadBalancerModel* model() const;
    ListNodeDelegate* delegate() const;
    NodeResourceWidget* nodeWidget(const QString& key) const;
    // The error of the last failed computation; empty when none failed.
    QString computeError() const;

public Q_SLOTS:
    void nodeChangeToComboboxSlot(qlonglong id, QString node);
    void nodeChangeToCheckSlot(qlonglong id, int checkState);
    void _modelResetSlot();
    void _rowsInsertedSlot(const QModelIndex& parent, int start, int end);
    // Has the signature of NodeResourceWidget::overloaded. The flags are a bit set, so test them
    // with a mask rather than compare them with one value.
    void _overloadedSlot(QString key, int flags);
    void _computeDefineInfosSlot(::Vsr::LongDefineInfoMap result);
    void _computeFailedSlot(QSharedPointer<Ice::Exception> exception);
    void _nodeAddedSlot(QString nodeKey);
    void _nodeRemovedSlot(QString nodeKey);
    void _entityRefreshedSlot(VsrClient::GenericEntity* genericEntity);
    // The on_object_signal names follow the pattern that Qt's connectSlotsByName looks up as text:
    // renaming a slot or its form object loses such a connection without a compile error.
    void on_buttonBox_accepted();
    void on_buttonCompute_clicked();
    void on_buttonReset_clicked();
    void on_actionSelectAll_triggered();
    void on_actionUnselect_All_triggered();
    void on_actionInverse_Selection_triggered();

private:
    void fillBehaviors();
    LoadBalancerRow buildRow(VsrClient::GenericEntity* entity, bool fresh);
    QHash<qlonglong, LoadBalancerRow> buildRows(bool fresh);
    void loadRows(const QList<VsrClient::GenericEntity*>& selection);
    void initialize(const QList<VsrClient::GenericEntity*>& selection);
    void loadNodes();
    void addNodeWidget(const QString& key, VsrClient::NodeInformation* node);
    void removeNodeWidget(const QString& key);
    void setControlsEnabled(bool enabled, bool busy);
    void showNoNode();
    void clearAll();
    void resetAll();
    QString validateEntities();
    QString validateNodes();
    bool checkConsistency();
    void showResetWarning(const QString& message);
    void setModelData(qlonglong id, int column, const QVariant& value);
    void createNoNodeLabel();

    Ui::LoadBalancerDialog* ui;
    // Becomes null by itself when the topology is destroyed elsewhere, so test it before each use.
    QPointer<VsrClient::Topology> m_topology;
    LoadBalancerModel* m_model = nullptr;
    // Rows by entity id, held apart from the model's own list: the model stores rows by value, so
    // a change made here reaches the table only through the model's methods.
    QHash<qlonglong, LoadBalancerRow> m_rows;
    QHash<QString, NodeResourceWidget*> m_nodeWidgets;
    QHash<QString, QString> m_overloadMessages;
    QPointer<VsrClient::PlatformMonitor> m_platformMonitor;
    ListNodeDelegate* m_delegate = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    bool m_computeEnabled = false;
    QLabel* m_noNodeLabel = nullptr;
    QSpacerItem* m_nodeSpacer = nullptr;
    QString m_computeError;
};

} // namespace Cpn

#endif // CPN_LOADBALANCERDIALOG_H
