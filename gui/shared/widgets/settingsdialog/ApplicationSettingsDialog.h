#ifndef CPN_APPLICATIONSETTINGSDIALOG_H
#define CPN_APPLICATIONSETTINGSDIALOG_H

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QVariant>

class QDialogButtonBox;
class QGridLayout;
class QSettings;
class QStackedWidget;
class QToolButton;

namespace Cpn {

class ApplicationSettingsInterfacePage;
class DialogButtonListWidget;

// "Application settings": the pages Main, Topology and Entities beside their
// selector buttons. Ok validates and saves every page in turn, and stops at
// the first page that is not valid; Cancel puts back whatever such a stopped
// pass had already written, so that the store is as the dialog found it.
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

public slots:
    void reject() override;

private slots:
    void on_buttonBox_accepted();

private:
    void addPage(ApplicationSettingsInterfacePage *page, QSettings *settings);
    // Remembers how the store held each key that a pass changed, the first
    // time it changes.
    void rememberChanges(const QHash<QString, QVariant> &before, QSettings *settings);

    QGridLayout *m_gridLayout = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    DialogButtonListWidget *m_listWidget = nullptr;
    QList<QPair<QToolButton *, ApplicationSettingsInterfacePage *>> m_pages;
    // The keys written by stopped passes: their earlier values, and those
    // that were absent.
    QHash<QString, QVariant> m_earlierValues;
    QSet<QString> m_earlierAbsent;
};

} // namespace Cpn

#endif // CPN_APPLICATIONSETTINGSDIALOG_H
