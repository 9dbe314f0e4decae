/*
 * Declares a bar that holds no connection or zoom logic of its own: callers supply the actions and
 * push states in through the slots. Zoom runs both ways, in through setZoomValue and out through
 * zoomValueChanged.
 */
#ifndef CPN_CAPRONASTATUSBAR_H
#define CPN_CAPRONASTATUSBAR_H

#include "ConnectionStatusWidget.h"

#include <QStatusBar>

class QAction;
class QToolButton;

namespace Cpn {

class ZoomSliderWidget;

// Bottom bar of the main window: Disconnect and Connect buttons, the
// connection indicator, the maker's logo and the zoom slider.
class CapronaStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit CapronaStatusBar(QWidget *parent = nullptr);
    ~CapronaStatusBar() override;

    void setDisconnectAction(QAction *action);
    void setConnectAction(QAction *action);

    // The returned widgets are children of the bar, so callers must not delete them or use them
    // after it is gone.
    ConnectionStatusWidget *connectionStatus() const { return m_connectionStatus; }
    ZoomSliderWidget *zoomSlider() const { return m_zoomSlider; }

signals:
    void zoomValueChanged(int value);

public slots:
    void setNetworkStatus(Cpn::ConnectionStatusWidget::ConnectionState state, QString message);
    void setNetworkStatus(Cpn::ConnectionStatusWidget::ConnectionState state);
    void setZoomValue(int value);
    // Affects the zoom slider only; the connection buttons follow their own actions.
    void enableTopologyActions(bool enable);

private:
    QToolButton *m_disconnectButton = nullptr;
    QToolButton *m_connectButton = nullptr;
    ConnectionStatusWidget *m_connectionStatus = nullptr;
    ZoomSliderWidget *m_zoomSlider = nullptr;
};

} // namespace Cpn

#endif // CPN_CAPRONASTATUSBAR_H
