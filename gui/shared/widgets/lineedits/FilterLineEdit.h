#ifndef CPN_FILTERLINEEDIT_H
#define CPN_FILTERLINEEDIT_H

#include "ButtonLineEdit.h"

namespace Cpn {

// The search box above lists and tables: a magnifying-glass mark inside the
// left end and a clear button, shown only while there is text, inside the
// right end. It filters nothing itself; owners follow textChanged.
class FilterLineEdit : public ButtonLineEdit
{
    Q_OBJECT

public:
    explicit FilterLineEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void _updateClearButton(QString text);
};

} // namespace Cpn

#endif // CPN_FILTERLINEEDIT_H
