/*
 * Gives the panes their common colours and turns item accessors into label texts.
 */
#include "MonitorWidget.h"

#include <MeshMonitorItem.h>
#include <MonitorItem.h>

#include <QLabel>

namespace Cpn
{

MonitorWidget::MonitorWidget(QWidget* parent) : QFrame(parent)
{
    setStyleSheet(QStringLiteral("background-color: #253346; color:white;"));
}

void MonitorWidget::setLabelText(QLabel* label, const QString& text)
{
    label->setText(text.isNull() ? tr("N/A") : text);
}

void MonitorWidget::resetLabel(QLabel* label)
{
    setLabelText(label, QString());
}

void MonitorWidget::fillRows(const Rows& rows, MonitorItem* item)
{
    // The cast of a null item gives null too, so no separate check is needed.
    const bool allMarkup = qobject_cast<MeshMonitorItem*>(item) != nullptr;
    for (const Row& row : rows) {
        // For example, a node named "<b>x</b>" shows its tags literally in a row without the
        // markup flag.
        row.label->setTextFormat(item && !row.markup && !allMarkup ? Qt::PlainText : Qt::AutoText);
        if (item)
            setLabelText(row.label, (item->*row.accessor)());
        else
            resetLabel(row.label);
    }
}

} // namespace Cpn
