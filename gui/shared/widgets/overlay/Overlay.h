// A bar floating at the top edge of its parent, centred horizontally. With
// auto-retract on it collapses to a strip two pixels high while the mouse is
// elsewhere, opens when the mouse enters the strip (or on openOverlay()),
// and a pin button keeps it open.
#ifndef CPN_OVERLAY_H
#define CPN_OVERLAY_H

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QStateMachine;
class QToolButton;

namespace Cpn
{

class Overlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool retracted READ isRetracted WRITE setRetracted)

public:
    explicit Overlay(QWidget* parent);
    ~Overlay() override;

    void addWidget(QWidget* widget);
    void setAutoRetract(bool autoRetract);
    bool isAutoRetract() const;
    // Style of the container in every state, and while the overlay is open.
    void setContainerStyleSheet(const QString& styleSheet);
    void setOpenStyleSheet(const QString& styleSheet);
    bool isRetracted() const;
    void setRetracted(bool retracted);

    QWidget* container() const;
    QHBoxLayout* containerLayout() const;
    // Null while auto-retract is off.
    QToolButton* pinButton() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void openOverlay();

public Q_SLOTS:
    // Fits the size to the content (a strip while retracted) and centres
    // the overlay in its parent.
    void adjustSize();
    void pinned(bool enabled);
    void unpinnedCallback();

private:
    void centre();
    void updateContainerStyleSheet();

    QWidget* _container;
    QHBoxLayout* _containerLayout;
    QStateMachine* _machine;
    QToolButton* _pinButton = nullptr;
    QString _containerStyle;
    QString _openStyle;
    bool _retracted = false;
    bool _autoRetract = false;
};

} // namespace Cpn

#endif // CPN_OVERLAY_H
