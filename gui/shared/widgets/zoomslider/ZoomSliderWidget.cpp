/*
 * Lets the user pick a zoom percentage with a slider, from a list or by typing. A slider move
 * rewrites the editor text and leaves as valueChanged; a new current item of the combo box leaves
 * as valueChanged with that item's data. Typed text goes through _editingFinished, which limits
 * it, gives an unlisted value an item of its own and selects that item, so that it leaves by the
 * combo box's path. m_values holds the items' numbers in the same ascending order, so the two must
 * be changed together.
 */
#include "ZoomSliderWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QSlider>

namespace Cpn {

ZoomSliderWidget::ZoomSliderWidget(QWidget *parent)
    : QWidget(parent)
{
    // Form.
    setObjectName(QStringLiteral("ZoomSliderWidget"));
    resize(212, 28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMaximumSize(16777215, 36);
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_horizontalSlider = new QSlider(Qt::Horizontal, this);
    m_horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    m_horizontalSlider->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_horizontalSlider->setRange(25, 200);
    m_horizontalSlider->setSingleStep(25);
    m_horizontalSlider->setPageStep(100);
    m_horizontalSlider->setValue(100);
    m_horizontalLayout->addWidget(m_horizontalSlider);
    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBox->setEditable(true);
    m_comboBox->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_horizontalLayout->addWidget(m_comboBox);
    // Connects on_comboBox_currentIndexChanged by the object name "comboBox", so the name must be
    // set and the combo box be a child before this call.
    QMetaObject::connectSlotsByName(this);

    m_comboBox->setMinimumContentsLength(6);

    m_values = {25, 50, 75, 100, 125, 150, 175, 200};
    for (int value : qAsConst(m_values))
        m_comboBox->addItem(valueText(value), value);

    m_pattern = QRegExp(QStringLiteral("([0-9]+)[\\s]?[%]?$"));
    m_validator = new QRegExpValidator(m_pattern, this);
    m_comboBox->setValidator(m_validator);

    connect(m_horizontalSlider, &QSlider::valueChanged, this, &ZoomSliderWidget::_valueChanged);
    connect(m_comboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &ZoomSliderWidget::_editingFinished);

    m_horizontalSlider->setValue(m_initialValue);
    m_comboBox->setCurrentIndex(m_comboBox->findData(m_initialValue));
}

ZoomSliderWidget::~ZoomSliderWidget()
{
    // Closing the widget takes the focus from the editor, whose
    // editingFinished would then reach this object after its own parts went.
    disconnect(m_comboBox->lineEdit(), nullptr, this, nullptr);
}

// editorValue reads this text back, so a translation must still match m_pattern: digits, at most
// one space, an optional percent sign.
QString ZoomSliderWidget::valueText(int value) const
{
    return tr("%1 %").arg(value);
}

bool ZoomSliderWidget::editorValue(int *value) const
{
    // Matching stores the captures in the expression, so a copy is used and m_pattern stays
    // unchanged.
    QRegExp pattern(m_pattern);
    if (!pattern.exactMatch(m_comboBox->lineEdit()->text()))
        return false;
    *value = pattern.cap(1).toInt();
    return true;
}

void ZoomSliderWidget::zoomChanged(int value)
{
    const bool enabled = value != -1;
    m_horizontalSlider->setValue(enabled ? value : 100);
    m_horizontalSlider->setEnabled(enabled);
    m_comboBox->setEnabled(enabled);
}

void ZoomSliderWidget::_valueChanged(int value)
{
    m_comboBox->lineEdit()->setText(valueText(value));
    emit valueChanged(value);
}

void ZoomSliderWidget::on_comboBox_currentIndexChanged(int index)
{
    emit valueChanged(m_comboBox->itemData(index, Qt::UserRole).toInt());
}

void ZoomSliderWidget::_editingFinished()
{
    int value = 0;
    if (editorValue(&value)) {
        if (value < m_minTypedValue)
            m_comboBox->lineEdit()->setText(valueText(m_minTypedValue));
        else if (value > m_maxTypedValue)
            m_comboBox->lineEdit()->setText(valueText(m_maxTypedValue));
    }
    // Reads the editor again, so that a limited value is used as limited: 500 becomes "400 %"
    // above and 400 here.
    if (!editorValue(&value))
        return;
    if (m_values.contains(value))
        return;
    const int existing = m_comboBox->findData(value);
    if (existing != -1) {
        m_comboBox->setCurrentIndex(existing);
        return;
    }
    // The new value goes before the first item that is not below it: 110 takes index 4, before
    // 125, while 400 passes every item and is appended.
    int position = m_comboBox->count();
    for (int i = 0; i < m_comboBox->count(); ++i) {
        if (m_comboBox->itemData(i).toInt() >= value) {
            position = i;
            break;
        }
    }
    m_values.insert(position, value);
    {
        // An item inserted before the current one shifts the current index;
        // the current value stays, so that is no zoom request.
        const QSignalBlocker blocker(m_comboBox);
        m_comboBox->insertItem(position, valueText(value), value);
    }
    // Outside the blocker, so that the new value leaves as valueChanged; the insertion never makes
    // the new row current, so the index does change.
    m_comboBox->setCurrentIndex(position);
}

} // namespace Cpn
