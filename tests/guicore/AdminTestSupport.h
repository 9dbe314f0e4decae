// Shared by the administration's tests: a stand-in for the application's
// main window, and reading a table model's columns.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QWidget>

namespace Cpn
{

class CapronaSession;

// Stands in for the application's main window, which the administration's
// models and pages find by its class name and follow by its two session
// signals.
class CpnMainWindow : public QWidget
{
    Q_OBJECT

Q_SIGNALS:
    void sessionConnected(Cpn::CapronaSession* session);
    void sessionDisconnected();
};

} // namespace Cpn

// The texts of one column, top to bottom.
inline QStringList columnTexts(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.append(model.index(row, column).data(role).toString());
    }
    return texts;
}

// The first row whose column shows that text; -1 when there is none.
inline int rowOf(const QAbstractItemModel& model, int column, const QString& text)
{
    return columnTexts(model, column).indexOf(text);
}
