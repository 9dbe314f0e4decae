#ifndef CPN_LOGMESSAGEWIDGET_H
#define CPN_LOGMESSAGEWIDGET_H

#include <QWidget>

class QAction;
class QListView;
class QSortFilterProxyModel;
class QVBoxLayout;

namespace Cpn {

class LogMessageModel;
class TitleToolBar;

// The log pane: the log lines in a monospace list under a tool bar whose
// toggles show or hide kinds of lines, and a Clear button.
class LogMessageWidget : public QWidget
{
    Q_OBJECT

public:
    // `model` is the process's log model (the main window's).
    LogMessageWidget(LogMessageModel *model, QWidget *parent = nullptr);
    ~LogMessageWidget() override;

    QSortFilterProxyModel *proxy() const { return m_proxy; }
    QListView *listView() const { return m_messageListView; }

signals:
    void closeTriggered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void _setFilter();
    void _triggerScrollToBottom();
    void _scrollToBottom();
    void on_action_Clear_triggered();

private:
    LogMessageModel *m_model = nullptr;
    QAction *m_actionDebug = nullptr;
    QAction *m_actionError = nullptr;
    QAction *m_actionWarning = nullptr;
    QAction *m_actionTrace = nullptr;
    QAction *m_actionClear = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    TitleToolBar *m_toolBarWidget = nullptr;
    QListView *m_messageListView = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    bool m_scrollPending = false;
};

} // namespace Cpn

#endif // CPN_LOGMESSAGEWIDGET_H
