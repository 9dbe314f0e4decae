/*
 * Edits the options of one capture and hands them to the bound entity. setEntity() must run first:
 * until then the launch button's slot returns without doing anything. From then on each change of
 * the entity's free interfaces rebuilds the combo box and decides whether the other fields can be
 * used. The entity is held through a QPointer, so the slots test it again before using it.
 */
#include "OptionsEditionWidget.h"

#include "ui_OptionsEditionWidget.h"

#include <libvsrclient/entity/GenericEntity.h>

#include <QMessageBox>

namespace Cpn
{

OptionsEditionWidget::OptionsEditionWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::OptionsEditionWidget)
{
    ui->setupUi(this);
}

OptionsEditionWidget::~OptionsEditionWidget()
{
    delete ui;
}

void OptionsEditionWidget::setEntity(QObject* entity)
{
    m_entity = qobject_cast<VsrClient::GenericEntity*>(entity);
    if (!m_entity)
        return;
    connect(m_entity, &VsrClient::GenericEntity::availableInterfacesForCaptureChanged, this,
            &OptionsEditionWidget::_availableInterfacesForCaptureChanged);
    connect(m_entity, &VsrClient::GenericEntity::createCaptureJobFailed, this, [this](const QString& message) {
        QMessageBox::critical(this, tr("Network capture error"), message, QMessageBox::Ok);
    });
    // The signal reports later changes only, so the list as it stands now is fetched once by hand.
    _availableInterfacesForCaptureChanged(m_entity->availableInterfacesForCapture());
}

void OptionsEditionWidget::setOptions(const Vsr::PcapInfo& info)
{
    ui->teFilter->setPlainText(info.filter);
    ui->sbPackets->setValue(info.packetLimit);
    ui->sbSeconds->setValue(info.timeLimit);
}

void OptionsEditionWidget::_availableInterfacesForCaptureChanged(QList<int> interfaces)
{
    ui->cbInterface->clear();
    m_interfaces.clear();
    // Interface -1 has no plug of its own and gets a fixed label. The map is ordered by key, so it
    // comes first in the box.
    if (interfaces.contains(-1))
        m_interfaces.insert(-1, tr("All"));
    const QMap<int, Vsr::Plug> plugs = m_entity ? m_entity->plugs() : QMap<int, Vsr::Plug>();
    for (int number : qAsConst(interfaces)) {
        // A number the entity has no plug for is left out, since there is no name to show.
        if (number != -1 && plugs.contains(number))
            m_interfaces.insert(number, plugs.value(number).name);
    }
    for (auto it = m_interfaces.cbegin(); it != m_interfaces.cend(); ++it)
        ui->cbInterface->addItem(it.value(), it.key());
    const bool usable = !m_interfaces.isEmpty();
    for (QWidget* field : {static_cast<QWidget*>(ui->teFilter), static_cast<QWidget*>(ui->sbPackets),
                           static_cast<QWidget*>(ui->sbSeconds), static_cast<QWidget*>(ui->pbLaunchCaptureJob)})
        field->setEnabled(usable);
}

void OptionsEditionWidget::on_pbLaunchCaptureJob_clicked()
{
    // The current index is -1 while the box is empty.
    if (!m_entity || ui->cbInterface->currentIndex() < 0)
        return;
    Vsr::CaptureJobOptions options;
    options.packetLimit = ui->sbPackets->value();
    options.timeLimit = ui->sbSeconds->value();
    options.filter = ui->teFilter->toPlainText();
    options.interfaces = Korrin::IntList{ui->cbInterface->currentData(Qt::UserRole).toInt()};
    m_entity->createCaptureJob(options);
}

void OptionsEditionWidget::on_pbResetCaptureJob_clicked()
{
    ui->cbInterface->setCurrentIndex(0);
    ui->teFilter->clear();
    ui->sbSeconds->setValue(0);
    ui->sbPackets->setValue(0);
}

} // namespace Cpn
