#ifndef CPN_MONITORWIDGET_H
#define CPN_MONITORWIDGET_H

#include <QFrame>
#include <QList>

class QLabel;

namespace Cpn
{

class MonitorItem;

// A pane of the platform monitor: value labels filled from the item that
// the monitor follows, "N/A" where there is no item or no value.
class MonitorWidget : public QFrame
{
    Q_OBJECT

public:
    explicit MonitorWidget(QWidget* parent);

    // Fills every value label from the item; null shows "N/A" everywhere.
    virtual void updateInformation(MonitorItem* item) = 0;

protected:
    typedef QString (MonitorItem::*Accessor)() const;
    struct Row
    {
        QLabel* label;
        Accessor accessor;
        // The accessor gives markup (tables, line breaks) of its own;
        // the other texts come from the server as they stand.
        bool markup;
    };
    typedef QList<Row> Rows;

    // A null text shows "N/A"; any other text, the empty one included, is
    // shown as it stands.
    void setLabelText(QLabel* label, const QString& text);
    void resetLabel(QLabel* label);
    // Each label gets its accessor's text, in the rows' order. A text that
    // is not markup is shown as plain text, so that a server's name or
    // address is never read as HTML; the mesh summary's texts are all
    // tables of escaped values.
    void fillRows(const Rows& rows, MonitorItem* item);
};

} // namespace Cpn

#endif // CPN_MONITORWIDGET_H
