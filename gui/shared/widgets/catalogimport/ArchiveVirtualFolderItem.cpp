/*
 * Draws the rows that group others, from a plain name and a format number instead of a record.
 * Font and background are answered here; the other roles go to ArchiveItem::data(), which calls
 * back into the overrides below.
 */
#include "ArchiveVirtualFolderItem.h"

#include <ResourceCache.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTextDocument>

namespace Cpn
{

ArchiveVirtualFolderItem::ArchiveVirtualFolderItem(const QString& name, QObject* parent)
    : ArchiveItem(parent)
    , m_name(name)
{
}

int ArchiveVirtualFolderItem::format() const
{
    return m_format;
}

void ArchiveVirtualFolderItem::setFormat(int format)
{
    m_format = format;
}

QVariant ArchiveVirtualFolderItem::data(int column, int role) const
{
    if (column == 0 && role == Qt::FontRole) {
        // A default QFont is the application's font, so only the weight differs from other rows.
        QFont font;
        font.setWeight(QFont::Bold);
        return font;
    }
    if (column == 0 && role == Qt::BackgroundRole)
        return QApplication::palette().brush(QPalette::Disabled, QPalette::AlternateBase);
    return ArchiveItem::data(column, role);
}

QString ArchiveVirtualFolderItem::name() const
{
    return m_name;
}

QString ArchiveVirtualFolderItem::shortName() const
{
    return QString();
}

QString ArchiveVirtualFolderItem::description() const
{
    return QString();
}

QIcon ArchiveVirtualFolderItem::icon() const
{
    // Format 2 gives the tar icon and any other value the folder icon, so an unexpected kind still
    // shows something.
    return iconFromResource(m_format == 2 ? QStringLiteral(":/icons/tar.png") : QStringLiteral(":/icons/folder--14.svgh"));
}

QString ArchiveVirtualFolderItem::toolTip() const
{
    // The archive's name comes from the platform: shown as it is, never
    // read as markup.
    return Qt::convertFromPlainText(m_name, Qt::WhiteSpaceNormal);
}

} // namespace Cpn
