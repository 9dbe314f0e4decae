#ifndef CPN_TABLEVIEW_H
#define CPN_TABLEVIEW_H

#include <QList>
#include <QTableView>

namespace Cpn {

// QTableView with a header menu that hides and shows named columns (one
// column always stays visible), optional cell-hover reports and a header
// whose double clicks can be ignored.
class TableView : public QTableView
{
    Q_OBJECT

public:
    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    void setCellHoverTracking(bool enabled);
    void disableHeaderDoubleClick();

signals:
    void cellHovered(int row, int column);

public slots:
    virtual void hideColumn(int column);
    virtual void showColumn(int column);
    void setColumnHidden(int column, bool hide);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void _initContextMenu();
    void _headerSectionResized(int section, int oldSize, int newSize);
    void _actionToggled(bool checked);
    int _lastColumnDraw();

private:
    void clearColumnActions();

    QList<QAction *> m_columnActions;
    int m_visibleColumnCount = 0;
    bool m_cellHoverTracking = false;
};

} // namespace Cpn

#endif // CPN_TABLEVIEW_H
