/*
 * Recomputes the shared label width each time Qt invalidates the layout.
 */
#include "SpoilerFormLayout.h"

#include <QLabel>
#include <QList>

namespace Cpn {

SpoilerFormLayout::SpoilerFormLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
}

void SpoilerFormLayout::invalidate()
{
    QVBoxLayout::invalidate();

    QList<QLabel *> labels;
    int width = 0;
    for (int i = 0; i < count(); ++i) {
        auto *row = qobject_cast<QHBoxLayout *>(itemAt(i)->layout());
        if (!row || row->count() < 2)
            continue;
        auto *label = qobject_cast<QLabel *>(row->itemAt(0)->widget());
        if (!label)
            continue;
        labels.append(label);
        // Uses the preferred width, not the present fixed one, so labels of 40 and 90 both become
        // 90 and can shrink again later.
        width = qMax(width, label->sizeHint().width());
    }
    for (QLabel *label : qAsConst(labels))
        label->setFixedWidth(width);
}

} // namespace Cpn
