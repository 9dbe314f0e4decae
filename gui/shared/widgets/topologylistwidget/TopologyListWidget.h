// The side bar of the open topologies, one row each with a close button: a
// click makes a topology current or closes it, a double click shows its
// properties, and the context menu closes topologies. The current
// topology's row stays selected.
#ifndef CPN_TOPOLOGYLISTWIDGET_H
#define CPN_TOPOLOGYLISTWIDGET_H

#include <SideBarTreeWidget.h>

#include <QString>
#include <QVariant>

class QAction;

namespace Cpn
{

class TopologyWidget;

class TopologyListWidget : public SideBarTreeWidget
{
    Q_OBJECT

public:
    // The main window's workspace must exist.
    Q_INVOKABLE explicit TopologyListWidget(QWidget* parent = nullptr);
    ~TopologyListWidget() override;

    static QString title();

public Q_SLOTS:
    void _actionPropertiesTriggeredSlot();
    void _actionCloseTopologyTriggeredSlot();
    void _actionCloseAllTopologiesTriggeredSlot();
    void _actionCloseAllTopologiesExpectTriggeredSlot();
    void _topologyActivatedSlot(QVariant topologyUUID);

protected:
    void clicked(QModelIndex index) override;
    void doubleClicked(QModelIndex index) override;
    void contextMenu(QModelIndex index, QPoint position) override;

private:
    static bool isValid(const QModelIndex& index);
    static QString uuidOf(const QModelIndex& index);

    TopologyWidget* _workspace;
    QAction* _properties;
    QAction* _close;
    QAction* _closeAll;
    QAction* _closeOthers;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYLISTWIDGET_H
