#ifndef CPN_APPLICATIONSETTINGSDIALOG_H
#define CPN_APPLICATIONSETTINGSDIALOG_H

#include <QDialog>
#include <QList>
#include <QPair>

class QDialogButtonBox;
class QGridLayout;
class QSettings;
class QStackedWidget;
class QToolButton;

namespace Cpn {

class ApplicationSettingsInterfacePage;
class DialogButtonListWidget;

// "Application settings": the pages Main, Topology and Entities beside their
// selector buttons. Ok validates and saves every page in turn; Cancel writes
// nothing.
class ApplicationSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ApplicationSettingsDialog(QWidget *parent = nullptr);
    ~ApplicationSettingsDialog() override;

    QList<ApplicationSettingsInterfacePage *> pages() const;
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    DialogButtonListWidget *listWidget() const { return m_listWidget; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }

private slots:
    void on_buttonBox_accepted();

private:
    void addPage(ApplicationSettingsInterfacePage *page, QSettings *settings);

    QGridLayout *m_gridLayout = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    DialogButtonListWidget *m_listWidget = nullptr;
    QList<QPair<QToolButton *, ApplicationSettingsInterfacePage *>> m_pages;
};

} // namespace Cpn

#endif // CPN_APPLICATIONSETTINGSDIALOG_H
