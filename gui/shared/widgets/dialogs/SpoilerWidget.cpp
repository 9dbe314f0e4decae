/*
 * Shows a flat arrow button above a scroll area that starts hidden, and toggles the area on
 * clicks. The constructor builds everything, including an empty SpoilerFormLayout on the scrolled
 * widget. contentLayout() hands out that layout for callers to fill with rows.
 */
#include "SpoilerWidget.h"

#include "SpoilerFormLayout.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QToolButton>

namespace Cpn {

SpoilerWidget::SpoilerWidget(QWidget *parent)
    : QWidget(parent)
{
    m_scrollArea = new QScrollArea;
    m_toggleButton = new QToolButton(this);
    m_mainLayout = new QGridLayout(this);

    m_toggleButton->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    m_toggleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggleButton->setArrowType(Qt::RightArrow);
    m_toggleButton->setCursor(Qt::PointingHandCursor);
    m_toggleButton->setText(tr("Show advanced properties"));
    m_toggleButton->setCheckable(true);
    m_toggleButton->setChecked(false);

    m_mainLayout->setVerticalSpacing(1);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_toggleButton, 0, 0);

    auto *content = new QWidget(this);
    // The layout installs itself on content, which owns it from here; contentLayout() finds it
    // again through the scroll area.
    new SpoilerFormLayout(content);

    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_scrollArea->setMaximumHeight(250);
    m_scrollArea->setWidget(content);
    m_scrollArea->setWidgetResizable(true);
    m_mainLayout->addWidget(m_scrollArea, 1, 0, 1, 3);

    // setChecked() does not emit clicked, so checking the button in code would leave the arrow and
    // the area as they were.
    connect(m_toggleButton, &QToolButton::clicked, this, [this](bool checked) {
        m_toggleButton->setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
        m_scrollArea->setVisible(checked);
    }, Qt::DirectConnection);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->hide();
}

QVBoxLayout *SpoilerWidget::contentLayout() const
{
    return qobject_cast<QVBoxLayout *>(m_scrollArea->widget()->layout());
}

} // namespace Cpn
