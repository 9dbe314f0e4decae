/*
 * Keeps three views of the drawing size in step: the two spin boxes, which hold the actual values,
 * and the format list. Choosing a format sets the spin boxes, and a change of either spin box
 * selects the matching format or the custom entry. Loading an image recomputes the size and passes
 * it through the same path. Colour and image state live in members, which the getters report to
 * the caller.
 */
#include "TopologySizeDialog.h"
#include "ui_TopologySizeDialog.h"

#include <ResourceCache.h>

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <cmath>

namespace Cpn
{

namespace
{

struct Format
{
    const char* label;
    int width;
    int height;
};

// Keyed by text, so "500" sorts after "3000": the list shows the formats in
// that order.
const QMap<QString, Format>& formats()
{
    // Built once and never changed, so the iterators taken from separate calls of formats() belong
    // to the same map and can be compared.
    static const QMap<QString, Format> table{
        {QStringLiteral("500"), {"500x500", 500, 500}},
        {QStringLiteral("1000"), {"1000x1000", 1000, 1000}},
        {QStringLiteral("1500"), {"1500x1500", 1500, 1500}},
        {QStringLiteral("2000"), {"2000x2000", 2000, 2000}},
        {QStringLiteral("2500"), {"2500x2500", 2500, 2500}},
        {QStringLiteral("3000"), {"3000x3000", 3000, 3000}},
    };
    return table;
}

} // namespace

TopologySizeDialog::TopologySizeDialog(bool newTopology, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TopologySizeDialog)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setFocus();

    QSettings settings;
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("Topology"));
    // The setting holds the colour without its "#": "666666" becomes "#666666". Text that gives no
    // valid colour falls back to white.
    const QColor stored(QLatin1Char('#') +
                        settings.value(QStringLiteral("DefaultBackgroundColor"), QStringLiteral("666666")).toString());
    _backgroundColor = stored.isValid() ? stored : QColor(Qt::white);
    updateColorPreview(_backgroundColor.name());

    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        ui->cbFormat->addItem(QString::fromLatin1(it->label), it.key());
    // The custom entry has an empty key, by which selectMatchingFormat finds it and the index slot
    // knows to leave the size alone.
    ui->cbFormat->addItem(tr("Custom format"), QString());
    // The index change runs on_cbFormat_currentIndexChanged, which gives the spin boxes their
    // initial 1500x1500.
    ui->cbFormat->setCurrentIndex(ui->cbFormat->findData(QStringLiteral("1500")));

    ui->tbColor->setIcon(iconFromResource(QStringLiteral(":/icons/wire-color--16.svgh")));

    if (newTopology) {
        setWindowTitle(tr("New topology"));
        ui->labelBGITitle->hide();
        ui->tbImage->hide();
        ui->pbClear->hide();
    }
    ui->buttonBox->button(QDialogButtonBox::Ok)->setAutoDefault(true);

    connect(ui->sbHeight, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TopologySizeDialog::selectMatchingFormat);
    connect(ui->sbWidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TopologySizeDialog::selectMatchingFormat);
}

TopologySizeDialog::~TopologySizeDialog()
{
    delete ui;
}

void TopologySizeDialog::setTopologySize(int width, int height)
{
    ui->sbWidth->setValue(width);
    ui->sbHeight->setValue(height);
    // A spin box signals only when its value changes, so this call covers a size equal to the one
    // already shown.
    selectMatchingFormat();
}

void TopologySizeDialog::setMinimumTopologySize(int width, int height)
{
    // QSpinBox raises its maximum to a larger minimum and moves the value up.
    ui->sbWidth->setMinimum(qMax(width, ui->sbWidth->minimum()));
    ui->sbHeight->setMinimum(qMax(height, ui->sbHeight->minimum()));
}

void TopologySizeDialog::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    updateColorPreview(color.name());
}

void TopologySizeDialog::setBackgroundImage(const QString& path)
{
    loadBackgroundImage(path);
}

bool TopologySizeDialog::loadBackgroundImage(const QString& path)
{
    // Nothing to load counts as success; false is kept for a refused image.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    _hasImage = true;
    _imagePath = path;
    // No format: the cached background file has no suffix to go by.
    _image = QPixmap(path);
    // A file that QPixmap cannot read gives a null pixmap of size 0x0, so unreadable files are
    // refused here as well.
    if (_image.width() < 1 || _image.height() < 1) {
        QMessageBox::critical(this, tr("Rejecting topology background image"),
                              tr("The image dimensions appear to be invalid"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        _imagePath.clear();
        clearPreview();
        return false;
    }
    clearPreview();
    // The size follows the image's aspect ratio and keeps its area.
    const double ratio = double(_image.width()) / double(_image.height());
    const double area = double(ui->sbWidth->value() * ui->sbHeight->value());
    // With ratio = width / height and area = width * height, the height is sqrt(area / ratio) and
    // the width sqrt(area * ratio). An 800x200 image has ratio 4, so a size of 1500x1500 becomes
    // 3000x750, again 2,250,000 in area. Fractions are cut off, and the spin boxes clamp the
    // result to their ranges.
    const int height = int(std::sqrt(area / ratio));
    const int width = int(std::sqrt(area * ratio));
    setTopologySize(width, height);

    const int side = ui->labelColor->maximumHeight();
    // The height is already derived from the ratio, so the scaling need not keep it: a side of 100
    // and a ratio of 4 give a 100x25 preview.
    ui->labelImage->setPixmap(_image.scaled(side, int(side / ratio), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return true;
}

int TopologySizeDialog::topologyWidth() const
{
    return ui->sbWidth->value();
}

int TopologySizeDialog::topologyHeight() const
{
    return ui->sbHeight->value();
}

QColor TopologySizeDialog::backgroundColor() const
{
    return _backgroundColor;
}

bool TopologySizeDialog::hasBackgroundImage() const
{
    return _hasImage;
}

bool TopologySizeDialog::isBackgroundImageChanged() const
{
    return _imageChanged;
}

QString TopologySizeDialog::backgroundImagePath() const
{
    return _imagePath;
}

void TopologySizeDialog::on_cbFormat_currentIndexChanged(int index)
{
    const QString key = ui->cbFormat->itemData(index).toString();
    const auto format = formats().constFind(key);
    if (key.isEmpty() || format == formats().cend())
        return;
    // Each setValue re-enters selectMatchingFormat. Going from 1500x1500 to 500, the height alone
    // gives 1500x500 and selects the custom entry, whose empty key ends that call; the width then
    // gives 500x500 and selects the format again.
    ui->sbHeight->setValue(format->height);
    ui->sbWidth->setValue(format->width);
}

void TopologySizeDialog::on_tbColor_clicked()
{
    const QColor color = QColorDialog::getColor(_backgroundColor, this, tr("Color"));
    // A cancelled colour dialog returns an invalid colour, and the current one stays.
    if (color.isValid())
        setBackgroundColor(color);
}

void TopologySizeDialog::on_tbImage_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open image file"), QDir::homePath(),
                                                      tr("Image files (*.jpg *.jpeg *.png *.svg)"));
    if (path.isEmpty())
        return;
    // A refused file neither replaces nor removes the current background.
    const bool hadImage = _hasImage;
    const bool wasChanged = _imageChanged;
    _imageChanged = true;
    // loadBackgroundImage sets _hasImage before it checks the dimensions, so a refusal has to put
    // the old flags back.
    if (!loadBackgroundImage(path)) {
        _hasImage = hadImage;
        _imageChanged = wasChanged;
    }
}

void TopologySizeDialog::on_pbClear_clicked()
{
    // Afterwards the getters report no image, no change and an empty path; the size stays as the
    // image left it.
    _hasImage = false;
    _imageChanged = false;
    _imagePath.clear();
    clearPreview();
}

void TopologySizeDialog::on_buttonBox_accepted()
{
    accept();
}

void TopologySizeDialog::updateColorPreview(const QString& colorName)
{
    ui->labelColor->setStyleSheet(QStringLiteral("QLabel{background:") + colorName + QStringLiteral(";}"));
}

void TopologySizeDialog::selectMatchingFormat()
{
    const int width = ui->sbWidth->value();
    const int height = ui->sbHeight->value();
    for (auto it = formats().cbegin(); it != formats().cend(); ++it) {
        if (it->width == width && it->height == height) {
            // The index slot then sets the values the spin boxes already hold, which emits
            // nothing, so the mutual updates end here.
            ui->cbFormat->setCurrentIndex(ui->cbFormat->findData(it.key()));
            return;
        }
    }
    // Reached when no format has both this width and this height.
    ui->cbFormat->setCurrentIndex(ui->cbFormat->findData(QString()));
}

void TopologySizeDialog::clearPreview()
{
    ui->labelImage->clear();
}

} // namespace Cpn
