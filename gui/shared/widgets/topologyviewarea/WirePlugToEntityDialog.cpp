/*
 * Builds the whole form in the constructor and lists the available plugs of one entity, with the
 * plug number as item data. The button box leads to two slots that record the outcome before they
 * close the dialog, so the caller reads the chosen plug or the way of closing once exec() has
 * returned. A null entity leaves the label and the list empty.
 */
#include "WirePlugToEntityDialog.h"

#include <libvsrclient/entity/Entity.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace Cpn
{

WirePlugToEntityDialog::WirePlugToEntityDialog(VsrClient::Entity* entity, QWidget* parent)
    : QDialog(parent)
    , m_entity(entity)
{
    setObjectName(QStringLiteral("WirePlugToEntityDialog"));
    resize(400, 79);
    m_form.formLayout = new QFormLayout(this);
    m_form.formLayout->setObjectName(QStringLiteral("formLayout"));
    m_form.entityNameLabel = new QLabel(this);
    m_form.entityNameLabel->setObjectName(QStringLiteral("entityNameLabel"));
    m_form.entityPlugComboBox = new QComboBox(this);
    m_form.entityPlugComboBox->setObjectName(QStringLiteral("entityPlugComboBox"));
    m_form.formLayout->addRow(m_form.entityNameLabel, m_form.entityPlugComboBox);
    m_form.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_form.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_form.formLayout->addRow(m_form.buttonBox);
    setWindowTitle(tr("Wire plugging"));
    QMetaObject::connectSlotsByName(this);
    connect(m_form.buttonBox, &QDialogButtonBox::accepted, this, &WirePlugToEntityDialog::_onAcceptedSlot);
    connect(m_form.buttonBox, &QDialogButtonBox::rejected, this, &WirePlugToEntityDialog::_onRejectedSlot);

    if (!entity)
        return;
    // Escaped rich text: a name holding markup shows as written.
    m_form.entityNameLabel->setTextFormat(Qt::RichText);
    m_form.entityNameLabel->setText(entity->name().toHtmlEscaped());
    const QMap<int, QString> labels = entity->availablePlugLabels();
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        m_form.entityPlugComboBox->addItem(it.value(), it.key());
}

int WirePlugToEntityDialog::selectedPlug() const
{
    return m_selectedPlug;
}

bool WirePlugToEntityDialog::closedByButtonBox() const
{
    return m_closedByButtonBox;
}

void WirePlugToEntityDialog::_onAcceptedSlot()
{
    // Stored before accept(), which ends exec() and lets the caller ask for the plug. An empty
    // list gives 0.
    m_selectedPlug = m_form.entityPlugComboBox->currentData().toInt();
    accept();
}

void WirePlugToEntityDialog::_onRejectedSlot()
{
    m_closedByButtonBox = true;
    reject();
}

void WirePlugToEntityDialog::reject()
{
    // sender() is null when reject() is called as a plain function and not from a slot. Escape and
    // a programmatic reject therefore leave the flag as it was.
    QObject* origin = sender();
    if (origin && (origin == this || origin == m_form.buttonBox))
        m_closedByButtonBox = true;
    QDialog::reject();
}

} // namespace Cpn
