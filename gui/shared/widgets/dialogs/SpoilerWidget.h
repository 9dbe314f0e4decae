#ifndef CPN_SPOILERWIDGET_H
#define CPN_SPOILERWIDGET_H

#include <QWidget>

class QGridLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace Cpn {

// Collapsible "Show advanced properties" section. Callers add rows to
// contentLayout(), each a QHBoxLayout starting with its QLabel; the row
// labels are kept to one width. Clicks on the button expand and collapse it.
class SpoilerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SpoilerWidget(QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const;

private:
    QScrollArea *m_scrollArea = nullptr;
    QToolButton *m_toggleButton = nullptr;
    QGridLayout *m_mainLayout = nullptr;
};

} // namespace Cpn

#endif // CPN_SPOILERWIDGET_H
