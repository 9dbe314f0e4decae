/*
 * A strip centred horizontally in its parent that shrinks to a height of 2 pixels and opens under
 * the mouse. A state machine with a retracted and an open state does the switching and runs only
 * while auto-retract is on and the strip is not pinned. A change of state or content ends in
 * adjustSize, which measures the container again and then centres the strip. Resizes of the parent
 * and of added widgets arrive through the event filter.
 */
#include "Overlay.h"

#include <ResourceCache.h>

#include <QEvent>
#include <QEventTransition>
#include <QHBoxLayout>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>
#include <QStyle>
#include <QToolButton>

namespace Cpn
{

Overlay::Overlay(QWidget* parent)
    : QWidget(parent)
    , _container(new QWidget(this))
    , _containerLayout(new QHBoxLayout(_container))
    , _machine(new QStateMachine(this))
{
    _container->setObjectName(QStringLiteral("container"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(_container);

    auto* retracted = new QState(_machine);
    retracted->assignProperty(this, "retracted", true);
    auto* open = new QState(_machine);
    open->assignProperty(this, "retracted", false);
    auto* enter = new QEventTransition(this, QEvent::Enter, retracted);
    enter->setTargetState(open);
    // A second way to open besides the mouse entering, used by unpinnedCallback when no Enter
    // event will come.
    retracted->addTransition(this, &Overlay::openOverlay, open);
    auto* leave = new QEventTransition(this, QEvent::Leave, open);
    leave->setTargetState(retracted);
    _machine->setInitialState(retracted);

    if (parent)
        parent->installEventFilter(this);
    _container->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    adjustSize();
}

Overlay::~Overlay() = default;

QWidget* Overlay::container() const
{
    return _container;
}

QHBoxLayout* Overlay::containerLayout() const
{
    return _containerLayout;
}

QToolButton* Overlay::pinButton() const
{
    return _pinButton;
}

void Overlay::addWidget(QWidget* widget)
{
    // Watched so that a widget that changes its size makes the strip measure itself again.
    widget->installEventFilter(this);
    _containerLayout->addWidget(widget);
    adjustSize();
}

bool Overlay::isAutoRetract() const
{
    return _autoRetract;
}

void Overlay::setAutoRetract(bool autoRetract)
{
    if (autoRetract == _autoRetract)
        return;
    _autoRetract = autoRetract;
    if (autoRetract)
        _machine->start();
    else
        _machine->stop();

    if (autoRetract && !_pinButton) {
        _pinButton = new QToolButton(this);
        _pinButton->setIcon(iconFromResource(QStringLiteral(":/icons/pin-off--16.svgh")));
        _pinButton->setText(tr("pin"));
        _pinButton->setCheckable(true);
        _containerLayout->insertWidget(0, _pinButton);
        connect(_pinButton, &QToolButton::toggled, this, &Overlay::pinned);
    } else if (!autoRetract && _pinButton) {
        _pinButton->deleteLater();
        _pinButton = nullptr;
    }
}

void Overlay::setContainerStyleSheet(const QString& styleSheet)
{
    if (styleSheet == _containerStyle)
        return;
    _containerStyle = styleSheet;
    updateContainerStyleSheet();
}

void Overlay::setOpenStyleSheet(const QString& styleSheet)
{
    if (styleSheet == _openStyle)
        return;
    _openStyle = styleSheet;
    updateContainerStyleSheet();
}

void Overlay::updateContainerStyleSheet()
{
    QString sheet;
    if (!_containerStyle.isEmpty())
        sheet += QStringLiteral("QWidget#container { %1 }").arg(_containerStyle);
    // The extra property test makes this rule more specific, so it overrides the container style
    // while the strip is open.
    if (!_openStyle.isEmpty())
        sheet += QStringLiteral("QWidget#container[retracted=\"false\"] { %1 }").arg(_openStyle);
    _container->setStyleSheet(sheet);
}

bool Overlay::isRetracted() const
{
    return _retracted;
}

void Overlay::setRetracted(bool retracted)
{
    if (retracted == _retracted)
        return;
    _retracted = retracted;
    // The container carries the state too, for the open style's selector.
    _container->setProperty("retracted", retracted);
    // Qt does not re-evaluate property selectors when a property changes; polishing again applies
    // the rule for the new state.
    _container->style()->unpolish(_container);
    _container->style()->polish(_container);
    adjustSize();
}

void Overlay::adjustSize()
{
    // The 2 pixels left are what the mouse can enter to open the strip; QWIDGETSIZE_MAX lifts the
    // limit.
    setMaximumHeight(_retracted ? 2 : QWIDGETSIZE_MAX);
    const QSize hint = _container->sizeHint();
    _container->setMinimumHeight(hint.height());
    _container->setMinimumWidth(hint.width());
    // The class name is needed: a plain adjustSize() would call this method again without end.
    QWidget::adjustSize();
    // Centred with the width it has now.
    centre();
}

void Overlay::centre()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // A parent of 800 and a strip of 200 give x = 300; a strip wider than its parent gets a
    // negative x. The y position is left alone.
    const int x = (parent->width() - width()) / 2;
    if (x != this->x())
        move(x, y());
}

bool Overlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == parent())
            centre();
        else if (watched != this)
            adjustSize();
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::pinned(bool enabled)
{
    if (!_pinButton)
        return;
    if (enabled) {
        _pinButton->setIcon(iconFromResource(QStringLiteral(":/icons/pin-on--16.svgh")));
        // With the machine stopped, a Leave event no longer retracts the strip.
        _machine->stop();
    } else {
        _pinButton->setIcon(iconFromResource(QStringLiteral(":/icons/pin-off--16.svgh")));
        // Starting enters the retracted state even under the mouse, and the callback corrects
        // that. It is connected for this start alone, which keeps it out of starts made by
        // setAutoRetract.
        connect(_machine, &QStateMachine::started, this, &Overlay::unpinnedCallback);
        _machine->start();
    }
}

// Runs once the retracted state is entered, when openOverlay can take effect; the mouse may
// already be inside, and then no Enter event would open the strip.
void Overlay::unpinnedCallback()
{
    disconnect(_machine, &QStateMachine::started, this, &Overlay::unpinnedCallback);
    // Unpinned with the mouse on it: it stays open until the mouse leaves.
    if (_container->underMouse())
        emit openOverlay();
}

} // namespace Cpn
