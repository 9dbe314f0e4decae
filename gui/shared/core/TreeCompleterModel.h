// A flat list, for line-edit completers, of the names and tags found below
// the first top-level row of a tree model: each row's column-0 text, then
// each comma-separated part of its column-3 text, depth first, without
// duplicates. The list is rebuilt on the next read after the source changed.
#ifndef CPN_TREECOMPLETERMODEL_H
#define CPN_TREECOMPLETERMODEL_H

#include <QStringListModel>

namespace Cpn
{

class TreeCompleterModel : public QStringListModel
{
    Q_OBJECT

public:
    TreeCompleterModel(QAbstractItemModel* source, QObject* parent = nullptr);
    ~TreeCompleterModel() override;

    // The number of names, whatever the parent.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole only.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Collects the names afresh; while the source has no row, the names
    // stay as they were.
    void rebuild() const;

private:
    void collectNames(const QModelIndex& index) const;

    QAbstractItemModel* _source;
    mutable QStringList _names;
    mutable bool _dirty = true;
};

} // namespace Cpn

#endif // CPN_TREECOMPLETERMODEL_H
