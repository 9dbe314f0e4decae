#ifndef CPN_CONNECTIONSTATUSWIDGET_H
#define CPN_CONNECTIONSTATUSWIDGET_H

#include <QPixmap>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace Cpn {

class StatusBarLabel;

// One-line connection indicator of the status bar: a state icon and a text.
class ConnectionStatusWidget : public QWidget
{
    Q_OBJECT

public:
    enum ConnectionState { Connected = 0, Disconnected = 1, Loading = 2, Error = 3 };

    explicit ConnectionStatusWidget(QWidget *parent = nullptr);
    ~ConnectionStatusWidget() override;

    // A non-empty message replaces the state's own text. Connected has no
    // text of its own until a GUI session can name the user and the server,
    // so its caller passes "Connected (user@server)" as the message.
    void setState(ConnectionState state, const QString &message);

    QString text() const;

private:
    QHBoxLayout *m_horizontalLayout = nullptr;
    QLabel *m_iconLabel = nullptr;
    StatusBarLabel *m_messageLabel = nullptr;
    QPixmap m_connectedPixmap;
    QPixmap m_disconnectedPixmap;
    QPixmap m_loadingPixmap;
    QPixmap m_errorPixmap;
};

} // namespace Cpn

#endif // CPN_CONNECTIONSTATUSWIDGET_H
