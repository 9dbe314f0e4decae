#ifndef CPN_MESHLISTWIDGET_H
#define CPN_MESHLISTWIDGET_H

#include <SideBarListWidget.h>

namespace Cpn
{

class CapronaSession;
class PlatformMonitorModel;
class PlatformMonitorWidget;

// The platform monitor's list of servers: the mesh summary, the master and
// the nodes. Picking a row shows it in the monitor widget and asks the
// server for fresh details. The list follows the session that exists when
// the window opens, empties when it ends, and binds again at each login.
class MeshListWidget : public SideBarListWidget
{
    Q_OBJECT

public:
    explicit MeshListWidget(QWidget* parent = nullptr);

    // Called once the window's form is built: finds the monitor widget and
    // binds the model.
    void initialize();
    PlatformMonitorModel* model() const;

public Q_SLOTS:
    void _dataLoadedSlot();
    void _sessionDisconnectedSlot();
    void _sessionConnectedSlot(Cpn::CapronaSession* session);

protected:
    void clicked(QModelIndex index) override;
    void doubleClicked(QModelIndex index) override;
    void contextMenu(QModelIndex index, QPoint position) override;

private:
    void showItem(const QModelIndex& index);

    PlatformMonitorWidget* m_monitorWidget = nullptr;
    PlatformMonitorModel* m_model = nullptr;
};

} // namespace Cpn

#endif // CPN_MESHLISTWIDGET_H
