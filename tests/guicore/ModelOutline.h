// The rows of an item model as text, for comparing whole trees in tests.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// The display texts of the rows below parent, depth first, each indented
// by two blanks per level.
inline QStringList modelOutline(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(),
                                int level = 0)
{
    QStringList lines;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        lines.append(QString(level * 2, QLatin1Char(' ')) + index.data().toString());
        lines += modelOutline(model, index, level + 1);
    }
    return lines;
}
