// The entity tool bar of the main window: the life-cycle buttons (define,
// undefine, start, shutdown, stop) and the tools (immutability, commit,
// properties, snapshots, memory dumps, USB) for the selected entities. Each
// button shows one action of the workspace, which decides everything.
#ifndef CPN_ENTITYTOOLBAR_H
#define CPN_ENTITYTOOLBAR_H

#include <QToolBar>

namespace Ui
{
class EntityToolBar;
}

namespace Cpn
{

class EntityToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit EntityToolBar(QWidget* parent = nullptr);
    ~EntityToolBar() override;

    // Takes the workspace's define button and binds the buttons to its
    // actions; after the workspace's own initialisation.
    void initialize();

private:
    Ui::EntityToolBar* ui;
    QWidget* _content;
};

} // namespace Cpn

#endif // CPN_ENTITYTOOLBAR_H
