#ifndef CPN_TITLETOOLBAR_H
#define CPN_TITLETOOLBAR_H

#include "ToolBar.h"

class QLabel;

namespace Cpn {

// A lower tool bar (26 pixels) that starts with a heading: a 2-pixel gap, the
// title, an expanding spacer and, when closable, Close at the right end.
class TitleToolBar : public ToolBar
{
    Q_OBJECT

public:
    explicit TitleToolBar(QWidget *parent = nullptr, bool closable = false);
    ~TitleToolBar() override;

    void setTitle(const QString &title);
    QString title() const;

    // Puts the action after the title (and after the actions put there
    // before) or before the title (after the gap and the earlier ones).
    void insertTitleAction(QAction *action, bool afterTitle);

private:
    QLabel *m_titleLabel = nullptr;
    QAction *m_titleAction = nullptr;
    QAction *m_trailingSpacerAction = nullptr;
};

} // namespace Cpn

#endif // CPN_TITLETOOLBAR_H
