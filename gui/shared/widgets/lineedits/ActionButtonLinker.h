#ifndef CPN_ACTIONBUTTONLINKER_H
#define CPN_ACTIONBUTTONLINKER_H

#include <QObject>

class QAbstractButton;
class QAction;

namespace Cpn {

// Keeps a button in step with an action (text, icon, tool tips, visibility,
// enabled and checked state); clicking the button triggers the action. Owns
// neither; when the action goes, the button is left empty, hidden, disabled.
class ActionButtonLinker : public QObject
{
    Q_OBJECT

public:
    ActionButtonLinker(QAction *action, QAbstractButton *button, QObject *parent = nullptr);

    void setAction(QAction *action);
    void setButton(QAbstractButton *button);

private slots:
    void _actionDestroyed();
    void _actionChanged();
    void _buttonDestroyed();
    void _buttonToggled(bool checked);

private:
    void _connect();
    void _disconnect();
    void _update();
    void _clearButton();

    QAction *m_action = nullptr;
    QAbstractButton *m_button = nullptr;
};

} // namespace Cpn

#endif // CPN_ACTIONBUTTONLINKER_H
