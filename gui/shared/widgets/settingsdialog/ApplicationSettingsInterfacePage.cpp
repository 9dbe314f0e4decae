/*
 * Base of the settings pages, giving them a common look for their selector buttons.
 */
#include "ApplicationSettingsInterfacePage.h"

#include <QToolButton>

namespace Cpn {

ApplicationSettingsInterfacePage::ApplicationSettingsInterfacePage(QWidget *parent)
    : QWidget(parent)
{
}

// The button starts as a child of the page; being checkable lets it show which page is selected.
QToolButton *ApplicationSettingsInterfacePage::createToolButton(const QString &text, const QIcon &icon)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    return button;
}

} // namespace Cpn
