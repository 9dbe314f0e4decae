#ifndef CPN_TOOLBAR_H
#define CPN_TOOLBAR_H

#include <QToolBar>

namespace Cpn {

// The small tool bar of panels and dialogs: 34 pixels high, 16-pixel icons,
// a leading spacer and, on request, a Close button that emits closeTriggered.
class ToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent = nullptr, bool closable = true, int spacerWidth = 0);
    ~ToolBar() override;

    void setClosable(bool closable);
    QAction *closeAction() const;

    // Inserts a spacer before `before` (appends when null). Width -1 makes it
    // expanding; any other width gives a fixed gap.
    QAction *addSpacer(QAction *before, int width);
    // The same on any tool bar.
    static QAction *insertSpacer(QToolBar *bar, QAction *before, int width);

    void setSpacerWidth(int width);
    int spacerWidth() const;

    // Only recorded: QToolBar keeps laying out its buttons in its own style.
    void setToolButtonStyle(Qt::ToolButtonStyle style);
    Qt::ToolButtonStyle toolButtonStyle() const;

signals:
    void closeTriggered();

private:
    QAction *m_closeAction = nullptr;
    Qt::ToolButtonStyle m_toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    int m_spacerWidth = 0;
    QAction *m_spacerAction = nullptr;
};

} // namespace Cpn

#endif // CPN_TOOLBAR_H
