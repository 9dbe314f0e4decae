// The mosaic of a topology's consoles: the scene
// "qrc:/qml/remotedisplayscreenshotview.qml" over a screenshot model, sized
// to the widget; a click on a thumbnail gives the console's id.
#ifndef REMOTEACCESS_TOPOLOGYSCREENSHOTDECLARATIVEVIEW_H
#define REMOTEACCESS_TOPOLOGYSCREENSHOTDECLARATIVEVIEW_H

#include <QQuickWidget>

namespace RemoteAccess
{

class MainAnchor;
class ScreenshotModel;

class TopologyScreenshotDeclarativeView : public QQuickWidget
{
    Q_OBJECT

public:
    // The model is not owned.
    TopologyScreenshotDeclarativeView(ScreenshotModel* model, QWidget* parent = nullptr);
    ~TopologyScreenshotDeclarativeView() override;

    MainAnchor* anchor() const;

Q_SIGNALS:
    void screenshotClicked(qlonglong id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void _clickedSlot(int row);

private:
    MainAnchor* m_anchor;
    ScreenshotModel* m_model;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_TOPOLOGYSCREENSHOTDECLARATIVEVIEW_H
