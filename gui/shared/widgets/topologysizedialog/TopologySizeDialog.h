// The drawing area of a topology: width and height (chosen from the formats
// or typed), background colour and, for an open topology, a background
// image whose aspect ratio the size then follows. The dialog only collects
// the values; its caller reads them after acceptance.
#ifndef CPN_TOPOLOGYSIZEDIALOG_H
#define CPN_TOPOLOGYSIZEDIALOG_H

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>

namespace Ui
{
class TopologySizeDialog;
}

namespace Cpn
{

class TopologySizeDialog : public QDialog
{
    Q_OBJECT

public:
    // newTopology: titled "New topology", without the background image.
    explicit TopologySizeDialog(bool newTopology, QWidget* parent = nullptr);
    ~TopologySizeDialog() override;

    // Clamped to the spin boxes' ranges; selects the matching format.
    void setTopologySize(int width, int height);
    // Raises the minimums, never lowers them.
    void setMinimumTopologySize(int width, int height);
    void setBackgroundColor(const QColor& color);
    // Loads an image file; a missing file or empty path changes nothing.
    void setBackgroundImage(const QString& path);

    int topologyWidth() const;
    int topologyHeight() const;
    QColor backgroundColor() const;
    bool hasBackgroundImage() const;
    // Only the user's choice of a file in this dialog sets it.
    bool isBackgroundImageChanged() const;
    QString backgroundImagePath() const;

private Q_SLOTS:
    void on_cbFormat_currentIndexChanged(int index);
    void on_tbColor_clicked();
    void on_tbImage_clicked();
    void on_pbClear_clicked();
    void on_buttonBox_accepted();

private:
    // False when the image was refused for its dimensions.
    bool loadBackgroundImage(const QString& path);
    void updateColorPreview(const QString& colorName);
    void selectMatchingFormat();
    void clearPreview();

    Ui::TopologySizeDialog* ui;
    QColor _backgroundColor;
    bool _hasImage = false;
    bool _imageChanged = false;
    QString _imagePath;
    QPixmap _image;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYSIZEDIALOG_H
