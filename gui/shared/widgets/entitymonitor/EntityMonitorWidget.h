#ifndef CPN_ENTITYMONITORWIDGET_H
#define CPN_ENTITYMONITORWIDGET_H

#include <SideBarTreeWidget.h>

#include <QList>

namespace VsrClient
{
class GenericEntity;
class Topology;
}

namespace Cpn
{

class EntityMonitoringModel;

// The main window's Monitoring dock: the live figures of the one entity
// selected in the current topology. A selection of several entities keeps
// the entity shown before.
class EntityMonitorWidget : public SideBarTreeWidget
{
    Q_OBJECT

public:
    explicit EntityMonitorWidget(QWidget* parent = nullptr);
    ~EntityMonitorWidget() override;

    static QString title();
    EntityMonitoringModel* model() const;
    VsrClient::GenericEntity* currentEntity() const;

public Q_SLOTS:
    void _selectionChangedSlot(QList<VsrClient::GenericEntity*> selectedEntities);
    void _topologyChangedSlot();
    void _currentEntityDestroyed();
    void _currentEntityStatusChanged();

protected:
    void clicked(QModelIndex index) override;
    void doubleClicked(QModelIndex index) override;
    void contextMenu(QModelIndex index, QPoint position) override;

private:
    void setCurrentEntity(VsrClient::GenericEntity* entity);
    QList<VsrClient::GenericEntity*> workspaceSelection() const;

    EntityMonitoringModel* m_model = nullptr;
    VsrClient::GenericEntity* m_currentEntity = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTITYMONITORWIDGET_H
