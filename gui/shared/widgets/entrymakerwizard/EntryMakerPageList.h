// The column of step buttons at the left of the entry maker's pages. Steps
// up to the current one can be clicked; those already passed show their
// icon with a green tick.
#ifndef CPN_ENTRYMAKERPAGELIST_H
#define CPN_ENTRYMAKERPAGELIST_H

#include <QIcon>
#include <QPair>
#include <QVector>
#include <QWidget>

class QToolButton;

namespace Cpn
{

class EntryMakerPageList : public QWidget
{
    Q_OBJECT

public:
    EntryMakerPageList(const QVector<QPair<QString, QIcon>>& steps, QWidget* parent);
    ~EntryMakerPageList() override;

    // Marks index as the current step.
    void setCurrentIndex(int index);
    const QVector<QToolButton*>& buttons() const;

Q_SIGNALS:
    void pageChangeRequested(int index);

private:
    QVector<QToolButton*> m_buttons;
};

} // namespace Cpn

#endif // CPN_ENTRYMAKERPAGELIST_H
