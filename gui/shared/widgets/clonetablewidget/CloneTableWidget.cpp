#include "CloneTableWidget.h"

namespace Cpn
{

CloneTableWidget::CloneTableWidget(QWidget* parent)
    : QWidget(parent)
    , ui(nullptr)
{
}

CloneTableWidget::~CloneTableWidget() = default;

void CloneTableWidget::setItems(const QMap<qlonglong, VsrClient::CatalogItem*>&) {}
int CloneTableWidget::rowCount() const { return 0; }
QTableWidgetItem* CloneTableWidget::item(int, int) const { return nullptr; }
void CloneTableWidget::nbClonesChangedSlot(int) {}
void CloneTableWidget::fillRow(int, const QString&, const QString&, const QVariant&) {}

} // namespace Cpn
