#ifndef CPN_ROUNDEDFRAME_H
#define CPN_ROUNDEDFRAME_H

#include <QWidget>

namespace Cpn {

// Stacks a title widget ("titleWidget") over a content widget
// ("contentWidget") so that a style sheet can draw them as one card. Owns
// both.
class RoundedFrame : public QWidget
{
    Q_OBJECT

public:
    RoundedFrame(QWidget *titleWidget, QWidget *contentWidget, QWidget *parent);
    ~RoundedFrame() override;

private:
    QWidget *m_titleWidget;
    QWidget *m_contentWidget;
};

} // namespace Cpn

#endif // CPN_ROUNDEDFRAME_H
