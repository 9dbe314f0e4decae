#ifndef CPN_WIFIAPCONNECTEDPEERSWIDGET_H
#define CPN_WIFIAPCONNECTEDPEERSWIDGET_H

// The window of an access point's SSID and of the peers connected to it,
// kept current from the access point's join and leave notifications.

#include <QDialog>
#include <QScopedPointer>
#include <QStringList>
#include <QStringListModel>

namespace Ui {
class WifiAPConnectedPeersWidget;
}

namespace VsrClient {
class WifiAPEntity;
}

namespace Cpn {

class WifiAPConnectedPeersWidget : public QDialog
{
    Q_OBJECT

public:
    WifiAPConnectedPeersWidget(VsrClient::WifiAPEntity *accessPoint, QWidget *parent);
    ~WifiAPConnectedPeersWidget() override;

    QStringList peers() const;

public Q_SLOTS:
    void _peerJoinedSlot(QString peer);
    void _peerLeftSlot(QString peer);

private:
    QScopedPointer<Ui::WifiAPConnectedPeersWidget> m_ui;
    QStringListModel m_model;
    QStringList m_peers;
};

} // namespace Cpn

#endif // CPN_WIFIAPCONNECTEDPEERSWIDGET_H
