/*
 * Fills one combo box per wire end with the plugs its entity reports as available, keeping the
 * plug number as item data behind the shown label. The constructor does this for both ends. When
 * the button box is accepted, the item data is read back and written through the caller's two
 * pointers, where a null pointer means that end is not wanted.
 */
#include "WirePlugSelector.h"
#include "ui_WirePlugSelector.h"

#include <libvsrclient/entity/Entity.h>

#include <QDebug>

namespace Cpn
{

WirePlugSelector::WirePlugSelector(VsrClient::Entity* fromEntity, VsrClient::Entity* toEntity, int* fromPlug,
                                   int* toPlug, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::WirePlugSelector)
    , m_fromEntity(fromEntity)
    , m_toEntity(toEntity)
    , m_fromPlug(fromPlug)
    , m_toPlug(toPlug)
{
    m_ui->setupUi(this);
    _fillPlug(fromEntity, m_ui->fromComboBox, m_ui->fromLabel);
    _fillPlug(toEntity, m_ui->toComboBox, m_ui->toLabel);
}

WirePlugSelector::~WirePlugSelector()
{
    delete m_ui;
}

void WirePlugSelector::_fillPlug(VsrClient::Entity* entity, QComboBox* comboBox, QLabel* label)
{
    if (!entity) {
        comboBox->hide();
        label->hide();
        return;
    }
    const QMap<int, QString> labels = entity->availablePlugLabels();
    if (labels.isEmpty()) {
        qCritical().noquote() << tr("Source entity has no available plug. Aborting");
        label->setDisabled(true);
    }
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        comboBox->addItem(it.value(), it.key());
    // QMap is sorted by key, so the plug with the lowest number is preselected.
    if (!labels.isEmpty())
        comboBox->setCurrentIndex(comboBox->findData(labels.firstKey()));
    // Escaped rich text: a name holding markup shows as written.
    label->setTextFormat(Qt::RichText);
    label->setText(entity->name().toHtmlEscaped());
}

void WirePlugSelector::on_buttonBox_accepted()
{
    // A combo box without items has no current data, and toInt() then gives 0.
    if (m_fromPlug)
        *m_fromPlug = m_ui->fromComboBox->currentData().toInt();
    if (m_toPlug)
        *m_toPlug = m_ui->toComboBox->currentData().toInt();
}

void WirePlugSelector::on_buttonBox_rejected()
{
    reject();
}

} // namespace Cpn
