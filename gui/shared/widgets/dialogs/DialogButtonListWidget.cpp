/*
 * Keeps a column of tool buttons, one of them current, and announces the index of a choice.
 * addButton() numbers the buttons from 0, and clear() restarts the numbering. Clicks and
 * setCurrentButton() both end in select(), which moves the check mark and emits the signal.
 */
#include "DialogButtonListWidget.h"

#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Cpn {

DialogButtonListWidget::DialogButtonListWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogButtonListWidget"));
    resize(135, 422);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(2);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_verticalSpacer = new QSpacerItem(20, 411, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_verticalLayout->addItem(m_verticalSpacer);
    setWindowTitle(QString());
    QMetaObject::connectSlotsByName(this);
}

void DialogButtonListWidget::addButton(QToolButton *button)
{
    button->setAutoRaise(true);
    const int index = m_buttons.size();
    m_buttons.insert(index, button);
    // The index keeps the buttons above the spacer: with two present, the third goes to position 2
    // and the spacer moves to 3.
    m_verticalLayout->insertWidget(index, button);
    connect(button, &QToolButton::clicked, this, &DialogButtonListWidget::_toolButtonClickedSlot);
    if (index == 0) {
        m_currentButton = button;
        // The first button becomes current without a signal; setChecked() works only if the caller
        // made the button checkable.
        button->setChecked(true);
    }
}

void DialogButtonListWidget::clear()
{
    m_buttons.clear();
    m_currentButton = nullptr;
    // Stops at the spacer. A layout item does not own its widget, so both are deleted.
    while (m_verticalLayout->count() > 1) {
        QLayoutItem *item = m_verticalLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

QToolButton *DialogButtonListWidget::currentButton() const
{
    return m_currentButton;
}

void DialogButtonListWidget::select(QToolButton *button)
{
    // Unchecking comes first so that a click on the current button, which toggled it off, ends
    // with it checked again.
    if (m_currentButton)
        m_currentButton->setChecked(false);
    m_currentButton = button;
    button->setChecked(true);
    const int index = m_buttons.key(button, -1);
    if (index != -1)
        emit currentButtonChanged(index);
}

void DialogButtonListWidget::_toolButtonClickedSlot()
{
    if (auto *button = qobject_cast<QToolButton *>(sender()))
        select(button);
}

void DialogButtonListWidget::setCurrentButton(int index)
{
    if (QToolButton *button = m_buttons.value(index, nullptr))
        select(button);
}

} // namespace Cpn
