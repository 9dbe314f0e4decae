#include "SideBarSimpleWidget.h"

#include <QBoxLayout>

namespace Cpn {

SideBarSimpleWidget::SideBarSimpleWidget(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
{
    QBoxLayout *layout = orientation == Qt::Horizontal
                             ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                             : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

void SideBarSimpleWidget::addWidgets(QList<QWidget *> widgets)
{
    for (QWidget *widget : qAsConst(widgets))
        layout()->addWidget(widget);
}

} // namespace Cpn
