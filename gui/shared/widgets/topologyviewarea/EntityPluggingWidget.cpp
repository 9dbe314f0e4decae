/*
 * Row widget whose combo box shows the plug labels and carries the plug numbers as item data, so
 * that a choice is read back by number and not by its position in the list. Unchecking the box
 * disables the label and the combo box but keeps the chosen plug.
 */
#include "EntityPluggingWidget.h"
#include "ui_EntityPluggingWidget.h"

#include <QPainter>
#include <QPixmap>

namespace Cpn
{

EntityPluggingWidget::EntityPluggingWidget(const QMap<int, QString>& plugLabels, qlonglong wireId,
                                           const QString& colour, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::EntityPluggingWidget)
    , m_wireId(wireId)
{
    m_ui->setupUi(this);

    // The wire's colour in a two-pixel white frame.
    QPixmap swatch(20, 20);
    swatch.fill(QColor(colour));
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&swatch);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter.drawRect(0, 0, 20, 2);
        painter.drawRect(0, 2, 2, 16);
        painter.drawRect(18, 2, 2, 16);
        painter.drawRect(0, 18, 20, 2);
    }
    m_ui->colorLabel->setPixmap(swatch);

    for (auto it = plugLabels.cbegin(); it != plugLabels.cend(); ++it)
        m_ui->plugComboBox->addItem(it.value(), it.key());
    m_ui->plugComboBox->setCurrentIndex(0);
}

EntityPluggingWidget::~EntityPluggingWidget()
{
    delete m_ui;
}

qlonglong EntityPluggingWidget::wireId() const
{
    return m_wireId;
}

bool EntityPluggingWidget::isChecked() const
{
    return m_ui->checkBox->isChecked();
}

int EntityPluggingWidget::selectedPlug() const
{
    return m_ui->plugComboBox->currentData().toInt();
}

void EntityPluggingWidget::setPlugIndex(int index)
{
    m_ui->plugComboBox->setCurrentIndex(index);
}

// Connected by setupUi() through its on_object_signal name, so renaming the slot or the check box
// breaks the link without a compile error.
void EntityPluggingWidget::on_checkBox_clicked(bool checked)
{
    m_ui->wireLabel->setEnabled(checked);
    m_ui->plugComboBox->setEnabled(checked);
}

} // namespace Cpn
