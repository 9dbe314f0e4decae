// How many clones to make of the catalog items being cloned, and the name
// of each: one row per clone, the source name and the editable clone name
// (which carries the source's id under Qt::UserRole). With a single source
// the clone count can be changed; several sources get one clone each.
#ifndef CPN_CLONETABLEWIDGET_H
#define CPN_CLONETABLEWIDGET_H

#include <QMap>
#include <QWidget>

class QTableWidgetItem;

namespace Ui
{
class CloneTableWidget;
}

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class CloneTableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CloneTableWidget(QWidget* parent = nullptr);
    ~CloneTableWidget() override;

    // One row per item, sorted by name once.
    void setItems(const QMap<qlonglong, VsrClient::CatalogItem*>& items);
    int rowCount() const;
    // Null when the cell is empty.
    QTableWidgetItem* item(int row, int column) const;

public Q_SLOTS:
    // Removes rows from the end, or appends copies of the first row.
    void nbClonesChangedSlot(int nb);

private:
    void fillRow(int row, const QString& sourceName, const QString& cloneName, const QVariant& id);

    Ui::CloneTableWidget* ui;
    int _rowCount = 0;
};

} // namespace Cpn

#endif // CPN_CLONETABLEWIDGET_H
