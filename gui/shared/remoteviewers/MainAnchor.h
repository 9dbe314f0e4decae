// The size and background colour of the mosaic widget, as the scene's root
// binds to them. A setter always raises its change signal.
#ifndef REMOTEACCESS_MAINANCHOR_H
#define REMOTEACCESS_MAINANCHOR_H

#include <QColor>
#include <QObject>

namespace RemoteAccess
{

class MainAnchor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY heightChanged)

public:
    explicit MainAnchor(QObject* parent = nullptr);
    ~MainAnchor() override;

    QColor color() const;
    void setColor(const QColor& color);
    int width() const;
    void setWidth(int width);
    int height() const;
    void setHeight(int height);

Q_SIGNALS:
    void colorChanged();
    void widthChanged();
    void heightChanged();

private:
    QColor m_color = Qt::black;
    int m_width = 10;
    int m_height = 10;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_MAINANCHOR_H
