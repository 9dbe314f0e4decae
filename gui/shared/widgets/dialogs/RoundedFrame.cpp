/*
 * Lays two given widgets out one above the other and deletes them with itself.
 */
#include "RoundedFrame.h"

#include <QVBoxLayout>

namespace Cpn {

RoundedFrame::RoundedFrame(QWidget *titleWidget, QWidget *contentWidget, QWidget *parent)
    : QWidget(parent)
    , m_titleWidget(titleWidget)
    , m_contentWidget(contentWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (titleWidget && contentWidget) {
        titleWidget->setObjectName(QStringLiteral("titleWidget"));
        contentWidget->setObjectName(QStringLiteral("contentWidget"));
        layout->addWidget(titleWidget);
        layout->addWidget(contentWidget);
    }
}

RoundedFrame::~RoundedFrame()
{
    // If one widget is null, the other is not put in the layout, which would have made it a child,
    // so it is deleted by hand.
    delete m_titleWidget;
    delete m_contentWidget;
}

} // namespace Cpn
