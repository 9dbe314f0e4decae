/*
 * Keeps log lines in order of arrival and serves them to views as coloured text. New lines go in
 * at the end through addMessage, which first trims the oldest so that the limit holds at every
 * moment. Extra roles give the kind, the time and the row number for filtering and sorting.
 */
#include "LogMessageModel.h"

#include <QColor>

namespace Cpn {

LogMessageModel::LogMessageModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_kindNames.insert(LogMessageItem::Debug, tr("Debug"));
    m_kindNames.insert(LogMessageItem::Warning, tr("Warning"));
    m_kindNames.insert(LogMessageItem::Error, tr("Error"));
    m_kindNames.insert(LogMessageItem::Fatal, tr("Fatal"));
    m_kindNames.insert(LogMessageItem::MasterInfo, tr("Master info"));
}

int LogMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_messages.size();
}

QVariant LogMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_messages.size())
        return QVariant();
    const LogMessageItem &item = m_messages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("[%1] %2 - %3")
            .arg(item.dateTime().time().toString(Qt::TextDate),
                 m_kindNames.value(item.type()),
                 item.message());
    case Qt::ForegroundRole:
        switch (item.type()) {
        case LogMessageItem::Debug: return QColor(Qt::lightGray);
        case LogMessageItem::Warning: return QColor(255, 160, 0, 255);
        case LogMessageItem::Error: return QColor(Qt::red);
        case LogMessageItem::Fatal: return QColor(Qt::magenta);
        case LogMessageItem::MasterInfo: return QColor(Qt::cyan);
        }
        // Reached for kinds outside the enum; an invalid colour sets no particular one.
        return QColor();
    case Qt::UserRole:
        return int(item.type());
    case Qt::UserRole + 1:
        return item.dateTime();
    case Qt::UserRole + 2:
        return index.row();
    default:
        return QVariant();
    }
}

void LogMessageModel::addMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime)
{
    // This libpng warning about an image's colour profile is dropped before it can push out an
    // older line.
    if (msg.contains(QLatin1String("libpng warning: iCCP: known incorrect sRGB profile")))
        return;
    // Makes room before appending: with a limit of 3 and 3 lines held, one is removed and the new
    // one becomes the third.
    trimTo(m_maxLines - 1);
    const int n = m_messages.size();
    beginInsertRows(QModelIndex(), n, n);
    m_messages.append(LogMessageItem(type, msg, dateTime));
    endInsertRows();
}

void LogMessageModel::clear()
{
    beginResetModel();
    m_messages.clear();
    endResetModel();
}

void LogMessageModel::setMaxLines(int maxLines)
{
    // A limit below 1 is raised to 1, so the newest line can always be kept.
    m_maxLines = qMax(1, maxLines);
    trimTo(m_maxLines);
}

void LogMessageModel::trimTo(int count)
{
    const int excess = m_messages.size() - qMax(0, count);
    if (excess <= 0)
        return;
    // Qt expects the last row inclusive: an excess of 2 removes rows 0 to 1.
    beginRemoveRows(QModelIndex(), 0, excess - 1);
    m_messages.erase(m_messages.begin(), m_messages.begin() + excess);
    endRemoveRows();
}

} // namespace Cpn
