#ifndef CPN_PLATFORMMONITORCONTAINER_H
#define CPN_PLATFORMMONITORCONTAINER_H

#include <QWidget>

namespace Ui
{
class PlatformMonitorContainer;
}

namespace Cpn
{

class PlatformMonitorWidget;

// The Platform Monitor window: the mesh, session and entity lists on the
// left, the monitor widget showing the chosen server on the right.
class PlatformMonitorContainer : public QWidget
{
    Q_OBJECT

public:
    explicit PlatformMonitorContainer(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PlatformMonitorContainer() override;

    PlatformMonitorWidget* platformMonitorWidget() const;

private:
    Ui::PlatformMonitorContainer* ui;
};

} // namespace Cpn

#endif // CPN_PLATFORMMONITORCONTAINER_H
