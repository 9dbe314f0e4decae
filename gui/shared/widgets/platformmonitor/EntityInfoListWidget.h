#ifndef CPN_ENTITYINFOLISTWIDGET_H
#define CPN_ENTITYINFOLISTWIDGET_H

#include <SideBarTreeWidget.h>

class QAction;
class QMenu;

namespace Cpn
{

class EntityInfoModel;

// The platform monitor's tree of the entities defined on the nodes, by node
// and kind, with a context menu that collapses or expands it all. It binds
// to the session that exists when it is made and empties for good when that
// session ends.
class EntityInfoListWidget : public SideBarTreeWidget
{
    Q_OBJECT

public:
    explicit EntityInfoListWidget(QWidget* parent = nullptr);
    ~EntityInfoListWidget() override;

    EntityInfoModel* model() const;
    QMenu* contextMenuObject() const;

public Q_SLOTS:
    void _action_ExpandAllSlot();
    void _action_CollapseAllSlot();
    void _sessionDisconnectedSlot();

protected:
    void clicked(QModelIndex index) override;
    void doubleClicked(QModelIndex index) override;
    void contextMenu(QModelIndex index, QPoint position) override;

private:
    EntityInfoModel* m_model = nullptr;
    QAction* m_expandAction = nullptr;
    QAction* m_collapseAction = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTITYINFOLISTWIDGET_H
