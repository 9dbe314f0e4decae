// A tool button that draws a picture above a caption, both centred, and
// reports a double click with the left button as a signal of its own. The
// button's own text and icon stay unset: the style draws only its panel.
// Caption metrics come from the application font, whatever font a style
// sheet gives the button.
#ifndef CPN_ALIGNEDTOOLBUTTON_H
#define CPN_ALIGNEDTOOLBUTTON_H

#include <QPixmap>
#include <QString>
#include <QToolButton>

namespace Cpn
{

class AlignedToolButton : public QToolButton
{
    Q_OBJECT

public:
    AlignedToolButton(const QPixmap& picture, const QString& caption, QWidget* parent = nullptr);
    ~AlignedToolButton() override;

    // The caption's width, and its height plus room for a 64-pixel picture.
    QSize sizeHint() const override;

Q_SIGNALS:
    void doubleClicked();

protected:
    // A left double click is reported and not handled as a further press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap m_picture;
    const QString m_caption;
};

} // namespace Cpn

#endif // CPN_ALIGNEDTOOLBUTTON_H
