#ifndef CPN_PLATFORMMONITORWIDGET_H
#define CPN_PLATFORMMONITORWIDGET_H

#include <QPointer>
#include <QWidget>

namespace Ui
{
class PlatformMonitorWidget;
}

namespace Cpn
{

class MonitorItem;
class MonitorWidget;

// The right side of the platform monitor: a title naming the followed item
// over the five information panes, laid out two per row under their own
// title bars. Every change of the item's details redraws them all.
class PlatformMonitorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PlatformMonitorWidget(QWidget* parent = nullptr);
    ~PlatformMonitorWidget() override;

    // Follows the item (null: none) and shows it.
    void setCurrentItem(MonitorItem* item);
    MonitorItem* currentItem() const;
    QString title() const;

private Q_SLOTS:
    void _currentItemDestroyedSlot();
    void _currentItemDataChangedSlot();

private:
    void refreshInformation();
    void updateTitle(const QString& name);
    void addInformationWidget(const QString& title, MonitorWidget* pane);

    Ui::PlatformMonitorWidget* ui;
    MonitorItem* m_currentItem = nullptr;
    int m_columnCount = 2;
    int m_row = 0;
    int m_column = 0;
    QList<MonitorWidget*> m_panes;
};

} // namespace Cpn

#endif // CPN_PLATFORMMONITORWIDGET_H
