/*
 * Builds on ToolBar, whose constructor has already made the gap and any Close action, and keeps
 * the title's and the spacer's actions as anchors for later insertions.
 */
#include "TitleToolBar.h"

#include <QLabel>

namespace Cpn {

TitleToolBar::TitleToolBar(QWidget *parent, bool closable)
    : ToolBar(parent, closable, 2)
{
    setFixedHeight(26);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setProperty("class", QStringLiteral("toolbar__title"));
    if (QAction *close = closeAction()) {
        m_titleAction = insertWidget(close, m_titleLabel);
        m_trailingSpacerAction = addSpacer(close, -1);
    } else {
        m_titleAction = addWidget(m_titleLabel);
        m_trailingSpacerAction = addSpacer(nullptr, -1);
    }
}

TitleToolBar::~TitleToolBar() = default;

void TitleToolBar::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

QString TitleToolBar::title() const
{
    return m_titleLabel->text();
}

void TitleToolBar::insertTitleAction(QAction *action, bool afterTitle)
{
    // Inserting before a fixed anchor keeps the order of calls: A and then B after the title give
    // title, A, B, spacer.
    insertAction(afterTitle ? m_trailingSpacerAction : m_titleAction, action);
}

} // namespace Cpn
