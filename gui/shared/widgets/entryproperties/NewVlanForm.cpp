/*
 * Mirrors the form's fields into members through slots that setupUi connects by their names, and
 * closes with accept() only when the chosen id is absent from the list given at construction.
 */
#include "NewVlanForm.h"
#include "ui_NewVlanForm.h"

namespace Cpn
{

NewVlanForm::NewVlanForm(const QList<int>& existingIds, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::NewVlanForm)
    , m_existingIds(existingIds)
{
    ui->setupUi(this);
    setWindowTitle(tr("Add New VLAN"));
    // With 0, 1 and 3 taken, the loop stops at 2.
    int proposed = 0;
    while (m_existingIds.contains(proposed))
        ++proposed;
    ui->sbID->setValue(proposed);
    // Read back because the box clamps to its range, so it may hold another number than proposed.
    m_vlanId = ui->sbID->value();
}

NewVlanForm::~NewVlanForm()
{
    delete ui;
}

int NewVlanForm::vlanId() const
{
    return m_vlanId;
}

QString NewVlanForm::name() const
{
    return m_name;
}

QString NewVlanForm::description() const
{
    return m_description;
}

void NewVlanForm::on_leName_textChanged(const QString& text)
{
    m_name = text;
}

void NewVlanForm::on_leDescription_textChanged(const QString& text)
{
    m_description = text;
}

void NewVlanForm::on_sbID_valueChanged(int value)
{
    m_vlanId = value;
}

void NewVlanForm::on_buttonBox_accepted()
{
    m_vlanId = ui->sbID->value();
    if (m_existingIds.contains(m_vlanId)) {
        ui->labelID->setStyleSheet(QStringLiteral("color:red"));
        return;
    }
    ui->labelID->setStyleSheet(QStringLiteral("color:white;"));
    accept();
}

} // namespace Cpn
