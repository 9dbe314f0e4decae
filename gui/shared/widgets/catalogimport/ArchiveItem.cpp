/*
 * Answers the view's display, icon and tool tip requests by calling the virtual getters, so a
 * subclass supplies just texts and an icon.
 */
#include "ArchiveItem.h"

namespace Cpn
{

ArchiveItem::ArchiveItem(QObject* parent)
    : TreeModelItem(1, parent)
{
}

QVariant ArchiveItem::data(int column, int role) const
{
    if (column != 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return name();
    case Qt::DecorationRole:
        return icon();
    case Qt::ToolTipRole:
        return toolTip();
    default:
        return QVariant();
    }
}

QString ArchiveItem::toolTip() const
{
    const QString shown = shortName().isEmpty() ? name() : shortName();
    QString tip = tr("<b>Name:&nbsp;</b><i>%1</i>").arg(shown.toHtmlEscaped());
    // The description is escaped because the tip is rich text; otherwise a "<" would start markup.
    if (!description().isEmpty())
        tip += QStringLiteral("<br/><br/>%1").arg(description().toHtmlEscaped());
    return tip;
}

} // namespace Cpn
