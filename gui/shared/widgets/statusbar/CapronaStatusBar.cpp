/*
 * Builds the child widgets in the constructor and then mostly forwards: actions go to the two
 * buttons, connection states to the indicator and zoom values to the slider. The slider's own
 * changes leave through zoomValueChanged.
 */
#include "CapronaStatusBar.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "ZoomSliderWidget.h"

#include <QLabel>
#include <QToolButton>

namespace Cpn {

CapronaStatusBar::CapronaStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    m_disconnectButton = new QToolButton(this);
    m_connectButton = new QToolButton(this);
    m_connectionStatus = new ConnectionStatusWidget(this);
    auto *logo = new QLabel(this);
    m_zoomSlider = new ZoomSliderWidget(this);

    setFixedHeight(32);
    // Needs the fixed height set just above: 32 - 10 scales the logo to 22 pixels.
    logo->setPixmap(pixmapFromResource(GRAPHIC_LOGO).scaledToHeight(height() - 10, Qt::SmoothTransformation));

    connect(m_zoomSlider, &ZoomSliderWidget::valueChanged, this, &CapronaStatusBar::zoomValueChanged);
    m_zoomSlider->zoomChanged(-1);

    // The indicator and the logo share the spare width equally through their stretch of 1; the
    // buttons and the slider get none.
    addWidget(m_disconnectButton, 0);
    addWidget(m_connectButton, 0);
    addWidget(m_connectionStatus, 1);
    addWidget(logo, 1);
    addWidget(m_zoomSlider, 0);
}

CapronaStatusBar::~CapronaStatusBar() = default;

// The button takes its text, icon and enabled state from the action and triggers it when clicked.
void CapronaStatusBar::setDisconnectAction(QAction *action)
{
    m_disconnectButton->setDefaultAction(action);
}

void CapronaStatusBar::setConnectAction(QAction *action)
{
    m_connectButton->setDefaultAction(action);
}

void CapronaStatusBar::setNetworkStatus(ConnectionStatusWidget::ConnectionState state, QString message)
{
    m_connectionStatus->setState(state, message);
}

void CapronaStatusBar::setNetworkStatus(ConnectionStatusWidget::ConnectionState state)
{
    setNetworkStatus(state, QStringLiteral(""));
}

void CapronaStatusBar::setZoomValue(int value)
{
    m_zoomSlider->zoomChanged(value);
}

void CapronaStatusBar::enableTopologyActions(bool enable)
{
    m_zoomSlider->setEnabled(enable);
}

} // namespace Cpn
