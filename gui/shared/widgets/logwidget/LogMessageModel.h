#ifndef CPN_LOGMESSAGEMODEL_H
#define CPN_LOGMESSAGEMODEL_H

#include "LogMessageItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace Cpn {

// Every line of the log pane, in order of arrival. The list is bounded: once
// it holds maxLines() lines, the oldest ones make room for new ones.
class LogMessageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit LogMessageModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void clear();

    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);

public slots:
    void addMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime);

private:
    void trimTo(int count);

    QHash<LogMessageItem::MessageType, QString> m_kindNames;
    QList<LogMessageItem> m_messages;
    int m_maxLines = 20000;
};

} // namespace Cpn

#endif // CPN_LOGMESSAGEMODEL_H
