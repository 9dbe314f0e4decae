// The proxy that views put in front of a tree model: a row stays visible
// when it or any of its descendants matches the filter, and the cells of a
// row that matches by itself are shown in bold. Only listed columns may be
// made selectable.
#ifndef CPN_TREESORTFILTERPROXYMODEL_H
#define CPN_TREESORTFILTERPROXYMODEL_H

#include <QList>
#include <QPair>
#include <QSortFilterProxyModel>

namespace Cpn
{

class TreeSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum FilterMatchType
    {
        // The filter's regular expression is found anywhere in the text.
        RegExpMatch = 0,
        // The text starts with the filter's pattern, case-sensitively.
        StartsWithMatch = 1
    };

    explicit TreeSortFilterProxyModel(QObject* parent = nullptr);
    ~TreeSortFilterProxyModel() override;

    // Appends each column with RegExpMatch; earlier columns stay.
    void setFilterColumns(const QList<int>& columns);
    void addFilterColumn(int column, int matchType);
    void addSelectableColumn(int column);

    // Whether the row of a source index matches; with recursive, also
    // whether any row below it does.
    bool filterAcceptsIndex(const QModelIndex& sourceIndex, bool recursive) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void focusOnItem(QModelIndex index, bool selectIndex);

public Q_SLOTS:
    // Takes a source index and emits focusOnItem() with its proxy index.
    void focusOnItemSlot(QModelIndex index, bool selectIndex);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QList<QPair<int, int>> _filterColumns;
    QList<int> _selectableColumns;
};

} // namespace Cpn

#endif // CPN_TREESORTFILTERPROXYMODEL_H
