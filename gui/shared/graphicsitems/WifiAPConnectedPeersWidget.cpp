/*
 * Fills a dialog with an access point's SSID and peers, then edits its own copy of the list,
 * m_peers, on each join or leave signal and hands it to the model again, which refreshes the view.
 */
#include "WifiAPConnectedPeersWidget.h"
#include "ui_WifiAPConnectedPeersWidget.h"

#include <libvsrclient/entity/WifiAPEntity.h>

namespace Cpn {

WifiAPConnectedPeersWidget::WifiAPConnectedPeersWidget(VsrClient::WifiAPEntity *accessPoint, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::WifiAPConnectedPeersWidget)
{
    m_ui->setupUi(this);
    setWindowTitle(tr("Connected Peers"));
    m_peers = accessPoint->connectedPeers();
    m_model.setStringList(m_peers);
    m_ui->listView->setModel(&m_model);
    // A plain-text label: the SSID is shown as it stands.
    m_ui->labelSsid->setTextFormat(Qt::PlainText);
    m_ui->labelSsid->setText(tr("SSID: %1").arg(accessPoint->ssid()));
    connect(accessPoint, &VsrClient::WifiAPEntity::peerJoined, this, &WifiAPConnectedPeersWidget::_peerJoinedSlot);
    connect(accessPoint, &VsrClient::WifiAPEntity::peerLeft, this, &WifiAPConnectedPeersWidget::_peerLeftSlot);
}

// Defined here because QScopedPointer needs the complete Ui class to delete it.
WifiAPConnectedPeersWidget::~WifiAPConnectedPeersWidget() = default;

QStringList WifiAPConnectedPeersWidget::peers() const
{
    return m_peers;
}

void WifiAPConnectedPeersWidget::_peerJoinedSlot(QString peer)
{
    m_peers.append(peer);
    m_model.setStringList(m_peers);
}

void WifiAPConnectedPeersWidget::_peerLeftSlot(QString peer)
{
    // Drops each copy of the peer, so one leave also clears an entry added twice.
    m_peers.removeAll(peer);
    m_model.setStringList(m_peers);
}

} // namespace Cpn
