// The side bar of the current topology's entities, grouped by the node on
// which each runs. Its row selection and the topology view's entity
// selection follow each other; a right click selects the entities of the
// selected rows and opens the workspace's entity context menu.
#ifndef CPN_TOPOLOGYCONTENTWIDGET_H
#define CPN_TOPOLOGYCONTENTWIDGET_H

#include <SideBarTreeWidget.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace VsrClient
{
class GenericEntity;
}

namespace Cpn
{

class TopologyContentModel;
class TopologyWidget;
class TreeSortFilterProxyModel;

class TopologyContentWidget : public SideBarTreeWidget
{
    Q_OBJECT

public:
    // The main window's workspace must exist.
    Q_INVOKABLE explicit TopologyContentWidget(QWidget* parent = nullptr);
    ~TopologyContentWidget() override;

    static QString title();
    // Shows the content model through a fresh sorting proxy; null shows
    // nothing.
    void setSourceModel(TopologyContentModel* model);

public Q_SLOTS:
    void _topologyActivatedSlot(QVariant topologyUUID);
    void _entitySelectionChanged(QList<VsrClient::GenericEntity*> entityList);

protected:
    void clicked(QModelIndex index) override;
    void doubleClicked(QModelIndex index) override;
    void contextMenu(QModelIndex index, QPoint position) override;

private:
    QModelIndex findEntity(const QModelIndex& parent, qlonglong id) const;

    TopologyWidget* _workspace;
    QPointer<TopologyContentModel> _sourceModel;
    QPointer<TreeSortFilterProxyModel> _proxy;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYCONTENTWIDGET_H
