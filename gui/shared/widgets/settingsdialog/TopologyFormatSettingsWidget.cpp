/*
 * Lets the user edit how topologies and their wires are drawn, keeping the values being edited in
 * the widgets themselves. The constructor builds the form and fills the combo boxes, load() copies
 * the stored settings into it, and save() writes them back and updates the open workspace. A
 * colour lives as the text of its swatch label, with a leading "#" that the stored value lacks;
 * the colour buttons, the swatch styling, validate() and save() work from that text. save() does
 * not call validate() itself.
 */
#include "TopologyFormatSettingsWidget.h"

#include "NamedWidget.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <CpnMainWindow.h>
#include <TopologyWidget.h>

namespace Cpn {

namespace {

// Looks the text up under the plain class name that the QT_TRANSLATE_NOOP markers use. tr() would
// search under the namespace-qualified name, Cpn::TopologyFormatSettingsWidget, and miss strings
// filed under the plain one.
QString formatText(const char *text)
{
    return QCoreApplication::translate("TopologyFormatSettingsWidget", text);
}

QLabel *colorLabel(QWidget *parent, const char *name)
{
    auto *label = named(new QLabel(parent), name);
    label->setMinimumSize(16, 16);
    label->setMaximumSize(16777215, 16);
    label->setFrameShape(QFrame::Panel);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TopologyFormatSettingsWidget::TopologyFormatSettingsWidget(QWidget *parent)
    : ApplicationSettingsInterfacePage(parent)
    , m_colorPrompt([](const QColor &initial, QWidget *p, const QString &title) {
        // Qt's dialog returns an invalid colour on Cancel, which pickColor() relies on.
        return QColorDialog::getColor(initial, p, title);
    })
{
    setObjectName(QStringLiteral("TopologyFormatSettingsWidget"));
    resize(400, 400);
    setWindowTitle(QString());

    auto *verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    auto *form = named(new QFormLayout(), "formLayout_2");
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    verticalLayout->addLayout(form);

    auto label = [this](const char *name, const char *text) {
        return named(new QLabel(formatText(text), this), name, "control-label");
    };

    m_backgroundColorTitle = label("backgroundColorTitle", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Default background color:"));
    auto *hLayout = named(new QHBoxLayout(), "horizontalLayout");
    m_labelColor = colorLabel(this, "labelColor");
    auto *tbColor = named(new QToolButton(this), "tbColor");
    tbColor->setToolTip(formatText(QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Topology Color")));
    hLayout->addWidget(m_labelColor);
    hLayout->addWidget(tbColor);
    form->addRow(m_backgroundColorTitle, hLayout);

    m_wireColorTitle = label("wireColorTitle", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Default wire color:"));
    auto *hLayout3 = named(new QHBoxLayout(), "horizontalLayout_3");
    m_labelWireColor = colorLabel(this, "labelWireColor");
    m_labelWireColor->setToolTip(formatText(QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Wire color")));
    auto *tbWireColor = named(new QToolButton(this), "tbWireColor");
    hLayout3->addWidget(m_labelWireColor);
    hLayout3->addWidget(tbWireColor);
    form->addRow(m_wireColorTitle, hLayout3);

    m_enableGridModeCheckBox = named(new QCheckBox(this), "enableGridModeCheckBox", "checkbox checkbox--darken");
    m_enableGridModeCheckBox->setProperty("checkbox", QString());
    form->addRow(label("displayGridTitle", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Grid mode enabled by default:")), m_enableGridModeCheckBox);

    m_radiusDroppingSpinBox = named(new QSpinBox(this), "radiusDroppingSpinBox", "input number-input number-input--darken");
    // The range has to come before the value: a new QSpinBox stops at 99, so setting 256 first
    // would leave 99, which the range would then raise to 128.
    m_radiusDroppingSpinBox->setRange(128, 1024);
    m_radiusDroppingSpinBox->setValue(256);
    form->addRow(label("radiusDroppingLabel", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Radius for dropping multiple entities:")), m_radiusDroppingSpinBox);

    m_angleDroppingDoubleSpinBox = named(new QDoubleSpinBox(this), "angleDroppingDoubleSpinBox", "input number-input number-input--darken");
    m_angleDroppingDoubleSpinBox->setMaximum(360);
    m_angleDroppingDoubleSpinBox->setValue(60);
    form->addRow(label("angleDroppingLabel", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Angle for dropping multiple entities:")), m_angleDroppingDoubleSpinBox);

    m_wireOriginModeComboBox = named(new QComboBox(this), "wireOriginModeComboBox", "select select--darken");
    form->addRow(label("wireOriginModeTitle", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Default wire origin mode:")), m_wireOriginModeComboBox);

    m_elidedModeComboBox = named(new QComboBox(this), "elidedModeComboBox", "select select--darken");
    form->addRow(label("elidedModeLabel", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Elide mode for names:")), m_elidedModeComboBox);

    m_wirePortNumbersOnHoverCheckBox = named(new QCheckBox(this), "wirePortNumbersOnHoverCheckBox", "checkbox checkbox--darken");
    form->addRow(label("wirePortNumbersOnHoverTitle", QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Display port numbers on hover:")), m_wirePortNumbersOnHoverCheckBox);

    auto *mosaicLabel = named(new QLabel(formatText(QT_TRANSLATE_NOOP("TopologyFormatSettingsWidget", "Enable mosaic tab (requires restart)")), this), "mosaicTabLabel");
    mosaicLabel->setProperty("class", QStringLiteral("control-label"));
    m_mosaicTabCheckBox = named(new QCheckBox(this), "mosaicTabCheckBox", "checkbox checkbox--darken");
    form->addRow(mosaicLabel, m_mosaicTabCheckBox);

    // Each link starts at the widget where the one before ended, so the calls form one chain; a
    // new field has to be linked in at its place in this sequence.
    setTabOrder(tbColor, tbWireColor);
    setTabOrder(tbWireColor, m_enableGridModeCheckBox);
    setTabOrder(m_enableGridModeCheckBox, m_radiusDroppingSpinBox);
    setTabOrder(m_radiusDroppingSpinBox, m_angleDroppingDoubleSpinBox);
    setTabOrder(m_angleDroppingDoubleSpinBox, m_wireOriginModeComboBox);
    setTabOrder(m_wireOriginModeComboBox, m_elidedModeComboBox);
    setTabOrder(m_elidedModeComboBox, m_wirePortNumbersOnHoverCheckBox);
    // Finds child widgets by object name and links tbColor and tbWireColor to on_tbColor_clicked()
    // and on_tbWireColor_clicked(). The buttons must exist by now, and renaming a button or its
    // slot alone breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);

    tbColor->setIcon(iconFromResource(ICON_WIRE_COLOR_16));
    tbWireColor->setIcon(iconFromResource(ICON_WIRE_COLOR_16));
    // The second argument is the value stored under ElideMode. load() finds an entry by it, so
    // entries can be reordered but their numbers must stay.
    m_elidedModeComboBox->addItem(tr("Left"), 0);
    m_elidedModeComboBox->addItem(tr("Right"), 1);
    m_elidedModeComboBox->addItem(tr("Middle"), 2);
    m_elidedModeComboBox->addItem(tr("None"), 3);
    // These entries carry no data: the position itself is stored, 0 for Center, 1 for Automated, 2
    // for Fixed. Reordering them would change the meaning of saved settings.
    m_wireOriginModeComboBox->insertItems(0, {tr("Center"), tr("Automated"), tr("Fixed")});
}

TopologyFormatSettingsWidget::~TopologyFormatSettingsWidget() = default;

void TopologyFormatSettingsWidget::setColorPrompt(ColorPrompt prompt)
{
    // pickColor() calls the prompt without testing it, so it must not be an empty function.
    m_colorPrompt = std::move(prompt);
}

void TopologyFormatSettingsWidget::applyColorStyle(QLabel *label)
{
    // The label's text is pasted into the style sheet: "#666666" gives
    // QLabel{background:#666666;}. Call this again after each change of the text.
    label->setStyleSheet(QStringLiteral("QLabel{background:") + label->text() + QStringLiteral(";}"));
}

void TopologyFormatSettingsWidget::load(QSettings *settings)
{
    settings->beginGroup(QStringLiteral("Topology"));
    // Colours are stored without "#": 666666 becomes the text "#666666", a form QColor can parse.
    m_labelColor->setText(QStringLiteral("#") + settings->value(QStringLiteral("DefaultBackgroundColor"), QStringLiteral("666666")).toString());
    m_labelWireColor->setText(QStringLiteral("#") + settings->value(QStringLiteral("WireDefaultColor"), QStringLiteral("000000")).toString());
    m_angleDroppingDoubleSpinBox->setValue(settings->value(QStringLiteral("AngleForDroppingEntities"), 60.0).toDouble());
    // The spin box clamps what it is given, so a stored radius of 2000 shows as 1024, and a later
    // save() writes 1024.
    m_radiusDroppingSpinBox->setValue(settings->value(QStringLiteral("RadiusForDroppingEntities"), 256).toInt());
    // findData() returns -1 for a number no entry carries, which leaves the box with no selection.
    m_elidedModeComboBox->setCurrentIndex(m_elidedModeComboBox->findData(settings->value(QStringLiteral("ElideMode"), 0).toInt()));
    m_enableGridModeCheckBox->setChecked(settings->value(QStringLiteral("DisplayGrid")).toBool());
    m_mosaicTabCheckBox->setChecked(settings->value(KEY_MOSAIC_TAB_ENABLED, false).toBool());
    // The group must be closed before the next one opens, or "Wires" would be looked up as
    // "Topology/Wires".
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Wires"));
    const int originMode = settings->value(QStringLiteral("wireOriginMode"), 0).toInt();
    const bool portNumbers = settings->value(QStringLiteral("wirePortNumbersOnHover"), false).toBool();
    settings->endGroup();

    applyColorStyle(m_labelColor);
    applyColorStyle(m_labelWireColor);

    // An out-of-range mode, such as 3 with entries 0 to 2, clears the selection instead of picking
    // an entry.
    m_wireOriginModeComboBox->setCurrentIndex(originMode >= 0 && originMode < m_wireOriginModeComboBox->count() ? originMode : -1);
    m_wirePortNumbersOnHoverCheckBox->setChecked(portNumbers);
    // Called for its side effect of marking or clearing the titles; the result is not needed here.
    validate();
}

// Tests each swatch text as a colour and paints the matching title red on failure. Both pairs are
// checked before returning, so two bad colours are marked in one pass. A stored value of "red",
// for instance, becomes "#red", which is no valid hex colour.
bool TopologyFormatSettingsWidget::validate()
{
    bool valid = true;
    const QList<QPair<QLabel *, QLabel *>> checks = {{m_labelColor, m_backgroundColorTitle}, {m_labelWireColor, m_wireColorTitle}};
    for (const auto &check : checks) {
        if (QColor(check.first->text()).isValid()) {
            check.second->setStyleSheet(QString());
        } else {
            check.second->setStyleSheet(QStringLiteral("color:#FF2020;"));
            valid = false;
        }
    }
    return valid;
}

void TopologyFormatSettingsWidget::save(QSettings *settings)
{
    settings->beginGroup(QStringLiteral("Wires"));
    settings->setValue(QStringLiteral("wireOriginMode"), m_wireOriginModeComboBox->currentIndex());
    settings->setValue(QStringLiteral("wirePortNumbersOnHover"), m_wirePortNumbersOnHoverCheckBox->isChecked());
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Topology"));
    // Splitting "#666666" at "#" gives an empty field 0 and "666666" as field 1, the form load()
    // expects.
    settings->setValue(QStringLiteral("DefaultBackgroundColor"), m_labelColor->text().section(QLatin1Char('#'), 1, 1));
    settings->setValue(QStringLiteral("WireDefaultColor"), m_labelWireColor->text().section(QLatin1Char('#'), 1, 1));
    settings->setValue(QStringLiteral("AngleForDroppingEntities"), m_angleDroppingDoubleSpinBox->value());
    settings->setValue(QStringLiteral("RadiusForDroppingEntities"), m_radiusDroppingSpinBox->value());
    settings->setValue(QStringLiteral("ElideMode"), m_elidedModeComboBox->currentData());
    settings->setValue(QStringLiteral("DisplayGrid"), m_enableGridModeCheckBox->isChecked());
    settings->setValue(KEY_MOSAIC_TAB_ENABLED, m_mosaicTabCheckBox->isChecked());
    settings->endGroup();

    // The open topologies redraw with the new values, and the wires drawn
    // from now on take the new default colour.
    CpnMainWindow *window = CpnMainWindow::mainWindow();
    // Without a main window or a workspace the settings are still stored; just the redraw is
    // skipped.
    if (TopologyWidget *workspace = window ? window->topologyWidget() : nullptr) {
        workspace->refreshStatuses();
        workspace->setWireDefaultColor(QColor(m_labelWireColor->text()));
    }
}

QToolButton *TopologyFormatSettingsWidget::createButton()
{
    return createToolButton(tr("Topology"), iconFromResource(ICON_COGS_32));
}

void TopologyFormatSettingsWidget::on_tbColor_clicked()
{
    pickColor(m_labelColor);
}

void TopologyFormatSettingsWidget::on_tbWireColor_clicked()
{
    pickColor(m_labelWireColor);
}

void TopologyFormatSettingsWidget::pickColor(QLabel *label)
{
    const QColor color = m_colorPrompt(QColor(label->text()), this, tr("Color"));
    // On Cancel the old text stays. name() gives "#rrggbb" without alpha, so a semi-transparent
    // choice is kept as opaque.
    if (color.isValid())
        label->setText(color.name());
    applyColorStyle(label);
}

} // namespace Cpn
