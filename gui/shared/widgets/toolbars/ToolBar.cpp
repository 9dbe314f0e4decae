/*
 * Builds the bar from a leading spacer and an optional Close action that is created and deleted on
 * demand. Spacers are plain widgets wrapped in actions, and the action is the handle by which a
 * spacer is found again or used as an insertion point. A subclass can rely on closeAction right
 * after this constructor.
 */
#include "ToolBar.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QAction>
#include <QWidget>

namespace Cpn {

ToolBar::ToolBar(QWidget *parent, bool closable, int spacerWidth)
    : QToolBar(parent)
    , m_spacerWidth(spacerWidth)
{
    // QToolBar::setIconSize clears the minimum size: set the icon size first.
    setIconSize(QSize(16, 16));
    setFixedHeight(34);
    // Added before Close, because both are appended and the gap has to come first.
    m_spacerAction = addSpacer(nullptr, spacerWidth);
    setClosable(closable);
}

ToolBar::~ToolBar()
{
    delete m_closeAction;
}

void ToolBar::setClosable(bool closable)
{
    if (closable && !m_closeAction) {
        m_closeAction = new QAction(iconFromResource(ICON_CROSS_14), tr("Close"), this);
        m_closeAction->setToolTip(tr("Close"));
        connect(m_closeAction, &QAction::triggered, this, &ToolBar::closeTriggered);
        addAction(m_closeAction);
    } else if (!closable && m_closeAction) {
        // Deleting an action also takes it off the bar; the pointer is cleared so that a later
        // setClosable(true) makes a new one.
        delete m_closeAction;
        m_closeAction = nullptr;
    }
}

QAction *ToolBar::closeAction() const
{
    return m_closeAction;
}

QAction *ToolBar::addSpacer(QAction *before, int width)
{
    return insertSpacer(this, before, width);
}

QAction *ToolBar::insertSpacer(QToolBar *bar, QAction *before, int width)
{
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    if (width == -1) {
        spacer->setMinimumWidth(0);
        spacer->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // Equal minimum and maximum widths pin the gap, whatever the expanding size policy asks
        // for.
        spacer->setMinimumWidth(width);
        spacer->setMaximumWidth(width);
    }
    return before ? bar->insertWidget(before, spacer) : bar->addWidget(spacer);
}

void ToolBar::setSpacerWidth(int width)
{
    if (width == m_spacerWidth)
        return;
    m_spacerWidth = width;
    if (QWidget *spacer = widgetForAction(m_spacerAction)) {
        spacer->setMinimumWidth(width);
        spacer->setMaximumWidth(width);
    }
    update();
}

int ToolBar::spacerWidth() const
{
    return m_spacerWidth;
}

void ToolBar::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    if (style == m_toolButtonStyle)
        return;
    m_toolButtonStyle = style;
    update();
}

Qt::ToolButtonStyle ToolBar::toolButtonStyle() const
{
    return m_toolButtonStyle;
}

} // namespace Cpn
