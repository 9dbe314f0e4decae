/*
 * Copies the given strings into the widgets of the form and keeps no link to the snapshot, so the
 * caller must set them again when the selection changes.
 */
#include "SnapshotDetails.h"

#include "ui_SnapshotDetails.h"

namespace Cpn
{

SnapshotDetails::SnapshotDetails(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SnapshotDetails)
{
    ui->setupUi(this);
}

SnapshotDetails::~SnapshotDetails()
{
    delete ui;
}

void SnapshotDetails::setName(const QString& name)
{
    ui->nameLineEdit->setText(name);
}

void SnapshotDetails::setDescription(const QString& description)
{
    ui->descTextEdit->setPlainText(description);
}

} // namespace Cpn
