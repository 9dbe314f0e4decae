#include "TopologySizeDialog.h"

namespace Cpn
{

TopologySizeDialog::TopologySizeDialog(bool newTopology, QWidget* parent)
    : QDialog(parent)
    , ui(nullptr)
{
    Q_UNUSED(newTopology);
}

TopologySizeDialog::~TopologySizeDialog() = default;

void TopologySizeDialog::setTopologySize(int, int) {}
void TopologySizeDialog::setMinimumTopologySize(int, int) {}
void TopologySizeDialog::setBackgroundColor(const QColor& color) { _backgroundColor = color; }
void TopologySizeDialog::setBackgroundImage(const QString&) {}
int TopologySizeDialog::topologyWidth() const { return 1500; }
int TopologySizeDialog::topologyHeight() const { return 1500; }
QColor TopologySizeDialog::backgroundColor() const { return _backgroundColor; }
bool TopologySizeDialog::hasBackgroundImage() const { return _hasImage; }
bool TopologySizeDialog::isBackgroundImageChanged() const { return _imageChanged; }
QString TopologySizeDialog::backgroundImagePath() const { return _imagePath; }
void TopologySizeDialog::on_cbFormat_currentIndexChanged(int) {}
void TopologySizeDialog::on_tbColor_clicked() {}
void TopologySizeDialog::on_tbImage_clicked() {}
void TopologySizeDialog::on_pbClear_clicked() {}
void TopologySizeDialog::on_buttonBox_accepted() { accept(); }
bool TopologySizeDialog::loadBackgroundImage(const QString&) { return false; }
void TopologySizeDialog::updateColorPreview(const QString&) {}
void TopologySizeDialog::selectMatchingFormat() {}
void TopologySizeDialog::clearPreview() {}

} // namespace Cpn
