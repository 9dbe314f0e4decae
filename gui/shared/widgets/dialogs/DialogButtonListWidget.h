#ifndef CPN_DIALOGBUTTONLISTWIDGET_H
#define CPN_DIALOGBUTTONLISTWIDGET_H

#include <QHash>
#include <QWidget>

class QSpacerItem;
class QToolButton;
class QVBoxLayout;

namespace Cpn {

// Vertical list of page buttons: one checkable tool button per page, exactly
// one checked, reporting the index (order of adding) of the chosen one.
class DialogButtonListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DialogButtonListWidget(QWidget *parent = nullptr);

    void addButton(QToolButton *button);
    void clear();
    QToolButton *currentButton() const;

signals:
    void currentButtonChanged(int index);

public slots:
    void setCurrentButton(int index);

private slots:
    void _toolButtonClickedSlot();

private:
    void select(QToolButton *button);

    QVBoxLayout *m_verticalLayout = nullptr;
    QSpacerItem *m_verticalSpacer = nullptr;
    QHash<int, QToolButton *> m_buttons;
    QToolButton *m_currentButton = nullptr;
};

} // namespace Cpn

#endif // CPN_DIALOGBUTTONLISTWIDGET_H
