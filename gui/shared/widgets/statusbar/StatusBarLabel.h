#ifndef CPN_STATUSBARLABEL_H
#define CPN_STATUSBARLABEL_H

#include <QLabel>

namespace Cpn {

// Label of the status bar that can reserve the room of a longer text, so
// that the bar does not jump when its text changes.
class StatusBarLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusBarLabel(QWidget *parent = nullptr);
    ~StatusBarLabel() override;

    // The label keeps at least the size that `text` needs.
    void setMinimumSizeForText(const QString &text);
};

} // namespace Cpn

#endif // CPN_STATUSBARLABEL_H
