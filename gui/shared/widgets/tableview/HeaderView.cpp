/*
 * Passes double clicks on to QHeaderView until disableDoubleClick is called; after that they are
 * dropped and emit no signal.
 */
#include "HeaderView.h"

namespace Cpn {

HeaderView::HeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

void HeaderView::disableDoubleClick()
{
    m_doubleClickDisabled = true;
}

void HeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_doubleClickDisabled)
        return;
    QHeaderView::mouseDoubleClickEvent(event);
}

} // namespace Cpn
