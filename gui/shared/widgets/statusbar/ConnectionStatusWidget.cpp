/*
 * Shows the connection state as an icon with a text beside it. The constructor builds the layout
 * and loads one pixmap per state, and setState then picks the pixmap and the text together. A
 * message given by the caller replaces the standard text but never the icon.
 */
#include "ConnectionStatusWidget.h"

#include "CapronaSession.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "StatusBarLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace Cpn {

ConnectionStatusWidget::ConnectionStatusWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ConnectionStatusWidget"));
    resize(31, 17);
    setWindowTitle(QString());

    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_horizontalLayout->addWidget(m_iconLabel);

    m_messageLabel = new StatusBarLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_horizontalLayout->addWidget(m_messageLabel);

    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Loaded once and kept, so that a state change only swaps pixmaps.
    m_connectedPixmap = pixmapFromResource(ICON_STARTED_14);
    m_disconnectedPixmap = pixmapFromResource(ICON_UNDEFINED_14);
    m_loadingPixmap = pixmapFromResource(ICON_CLOCK_32);
    m_errorPixmap = pixmapFromResource(ICON_ERROR_14);

    // The sample has the form of the connected text, with a long user name and an IPv4 address of
    // full length.
    m_messageLabel->setMinimumSizeForText(tr("Connected (azertyuiopqsdfghjklm@255.255.255.255)"));
    // Has to come last, as it uses both labels and the pixmaps.
    setState(Disconnected, QString());
}

ConnectionStatusWidget::~ConnectionStatusWidget() = default;

// Connected as user "op" to server "host1" gives "Connected (op@host1)"; with the message
// "Syncing" the same icon stands beside "Syncing".
void ConnectionStatusWidget::setState(ConnectionState state, const QString &message)
{
    QString text;
    switch (state) {
    // Without a session and without a message the text stays empty and only the icon shows. Both
    // values go into one arg() call, so a "%2" inside the user name is not replaced.
    case Connected:
        m_iconLabel->setPixmap(m_connectedPixmap);
        // Set only while a GUI session exists.
        if (CapronaSession *session = CapronaSession::instance())
            text = tr("Connected (%1@%2)").arg(session->userName(), session->sessionInfo().serverAddress);
        break;
    case Disconnected:
        m_iconLabel->setPixmap(m_disconnectedPixmap);
        text = tr("Disconnected");
        break;
    case Loading:
        m_iconLabel->setPixmap(m_loadingPixmap);
        text = tr("Loading ...");
        break;
    case Error:
        m_iconLabel->setPixmap(m_errorPixmap);
        text = tr("An error occured");
        break;
    }
    if (!message.isEmpty())
        text = message;
    // Server-supplied names end up here: never let them be read as rich text.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setText(text);
}

QString ConnectionStatusWidget::text() const
{
    return m_messageLabel->text();
}

} // namespace Cpn
