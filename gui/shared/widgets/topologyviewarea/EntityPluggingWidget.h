// One row of the entity plugging dialog: a wire, shown by its colour in the
// dialog's picture, with a check box and the free plug it goes into.
#ifndef CPN_ENTITYPLUGGINGWIDGET_H
#define CPN_ENTITYPLUGGINGWIDGET_H

#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui
{
class EntityPluggingWidget;
}

namespace Cpn
{

class EntityPluggingWidget : public QWidget
{
    Q_OBJECT

public:
    EntityPluggingWidget(const QMap<int, QString>& plugLabels, qlonglong wireId, const QString& colour,
                         QWidget* parent = nullptr);
    ~EntityPluggingWidget() override;

    qlonglong wireId() const;
    bool isChecked() const;
    // 0 when no plug is current.
    int selectedPlug() const;
    // -1 clears the choice.
    void setPlugIndex(int index);

private Q_SLOTS:
    void on_checkBox_clicked(bool checked);

private:
    Ui::EntityPluggingWidget* m_ui = nullptr;
    qlonglong m_wireId = 0;
};

} // namespace Cpn

#endif // CPN_ENTITYPLUGGINGWIDGET_H
