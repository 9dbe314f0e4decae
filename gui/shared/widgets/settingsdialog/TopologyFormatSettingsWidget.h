#ifndef CPN_TOPOLOGYFORMATSETTINGSWIDGET_H
#define CPN_TOPOLOGYFORMATSETTINGSWIDGET_H

#include "ApplicationSettingsInterfacePage.h"

#include <QColor>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace Cpn {

// The "Topology" settings page: default background and wire colours, the
// ring of dropped entities, name eliding, grid, wire origin mode and port
// numbers on hover.
class TopologyFormatSettingsWidget : public ApplicationSettingsInterfacePage
{
    Q_OBJECT

public:
    // Asks the user for a colour; an invalid colour means Cancel.
    using ColorPrompt = std::function<QColor(const QColor &initial, QWidget *parent, const QString &title)>;

    explicit TopologyFormatSettingsWidget(QWidget *parent = nullptr);
    ~TopologyFormatSettingsWidget() override;

    void load(QSettings *settings) override;
    bool validate() override;
    void save(QSettings *settings) override;
    QToolButton *createButton() override;

    void setColorPrompt(ColorPrompt prompt);

private slots:
    void on_tbColor_clicked();
    void on_tbWireColor_clicked();

private:
    void pickColor(QLabel *label);
    static void applyColorStyle(QLabel *label);

    QLabel *m_backgroundColorTitle = nullptr;
    QLabel *m_labelColor = nullptr;
    QLabel *m_wireColorTitle = nullptr;
    QLabel *m_labelWireColor = nullptr;
    QCheckBox *m_enableGridModeCheckBox = nullptr;
    QSpinBox *m_radiusDroppingSpinBox = nullptr;
    QDoubleSpinBox *m_angleDroppingDoubleSpinBox = nullptr;
    QComboBox *m_wireOriginModeComboBox = nullptr;
    QComboBox *m_elidedModeComboBox = nullptr;
    QCheckBox *m_wirePortNumbersOnHoverCheckBox = nullptr;
    QCheckBox *m_mosaicTabCheckBox = nullptr;
    ColorPrompt m_colorPrompt;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYFORMATSETTINGSWIDGET_H
