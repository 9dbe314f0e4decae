/*
 * Builds the rows of a property page and carries their values back to setters. The builder of an
 * editable field creates the editor, loads it from its getter and, unless the field is locked,
 * registers a handler through onValidated. Emitting validated() runs these handlers; each passes
 * its editor's value to its setter and reports the answer through handleResult, which folds the
 * answers into m_validationState. Spin boxes add a check before the setter, so that a value
 * clamped on loading is not written back. clearLayout marks the widgets it removes, which silences
 * the handlers tied to them.
 */
#include "Page.h"

#include "MacAddressManagerWidget.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>

namespace Cpn
{

namespace
{

// Dynamic property of a spin box that holds a clamped value until the user
// changes it.
const char* const OutOfRangeProperty = "cpnOutOfRange";

// Dynamic property of a widget that clearLayout took out of its page.
const char* const RemovedProperty = "cpnRemovedFromPage";

const QString RefusedStyle = QStringLiteral("color: darkred;");

} // namespace

// The page keeps item without owning it, so item must outlive the page's use of it. Giving the
// form layout this as parent also installs it.
Page::Page(VsrClient::CatalogItem* item, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
           bool creating, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_properties(properties)
    , m_formLayout(new QFormLayout(this))
    , m_flags(flags)
    , m_isDefined(isDefined)
    , m_creating(creating)
{
}

Page::~Page() = default;

VsrClient::CatalogItem* Page::item() const
{
    return m_item;
}

Vsr::EntryPropertiesPtr Page::properties() const
{
    return m_properties;
}

FieldFlags Page::flags() const
{
    return m_flags;
}

bool Page::isDefined() const
{
    return m_isDefined;
}

bool Page::isCreating() const
{
    return m_creating;
}

int Page::validationState() const
{
    return m_validationState;
}

void Page::setValidationState(int state)
{
    m_validationState = state;
}

bool Page::validate()
{
    // The reset must come before the signal, since the handlers run inside the emit and
    // handleResult never takes a 1 back. A page whose setters all answer 2 therefore ends at 0 and
    // counts as valid.
    m_validationState = 0;
    Q_EMIT validated();
    return m_validationState == 0;
}

MacAddressManagerWidget* Page::addMacAddressRows(const QString& address, bool locked, QLabel** label)
{
    auto* widget = new MacAddressManagerWidget(this);
    widget->hide();
    const QPair<QLabel*, QLineEdit*> vendorRow = widget->vendorRow();
    formLayout()->addRow(vendorRow.first, vendorRow.second);
    // The parts come by position: 2 is the row label, 1 takes the stretch and 0 follows it at its
    // own size.
    const QList<QWidget*> macRow = widget->macAddressRow();
    *label = qobject_cast<QLabel*>(macRow.at(2));
    auto* field = new QHBoxLayout;
    field->addWidget(macRow.at(1), 2);
    field->addWidget(macRow.at(0));
    formLayout()->addRow(*label, field);
    widget->setReadOnly(locked);
    // A locked field with no address stays empty, because a random one would show something the
    // entry does not have.
    if (!address.isEmpty())
        widget->setMacAddress(address);
    else if (!locked)
        widget->generateRandomAddress(QString());
    return widget;
}

QFormLayout* Page::formLayout() const
{
    return m_formLayout;
}

bool Page::isLocked(FieldFlags fieldFlags) const
{
    return isFieldLocked(fieldFlags | m_flags, m_isDefined, m_creating);
}

void Page::lockEditor(QWidget* editor)
{
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        lineEdit->setReadOnly(true);
    else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(editor))
        spinBox->setReadOnly(true);
    else if (auto* textEdit = qobject_cast<QTextEdit*>(editor))
        textEdit->setReadOnly(true);
    else if (auto* plainTextEdit = qobject_cast<QPlainTextEdit*>(editor))
        plainTextEdit->setReadOnly(true);
    else
        editor->setEnabled(false);
}

void Page::markRefused(QLabel* label)
{
    if (label)
        label->setStyleSheet(RefusedStyle);
}

void Page::handleResult(int result, QLabel* label)
{
    // A refusal sticks: after one field answers 1, another answering 0 leaves the state at 1,
    // since 0 only replaces the initial 2. An answer of 2 changes nothing.
    if (result == 1) {
        m_validationState = 1;
        markRefused(label);
    } else if (result == 0 && m_validationState == 2) {
        m_validationState = 0;
    }
}

void Page::onValidated(std::function<void()> handler)
{
    connect(this, &Page::validated, this, std::move(handler));
}

void Page::onValidated(QWidget* owner, std::function<void()> handler)
{
    // With owner as the context object, the connection ends when owner is destroyed. The property
    // check covers the gap before that, because deleteLater leaves the widget alive for a while
    // and a validation may run in between.
    connect(this, &Page::validated, owner, [owner, handler = std::move(handler)] {
        if (!owner->property(RemovedProperty).toBool())
            handler();
    });
}

QLabel* Page::makeLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    label->setBuddy(buddy);
    return label;
}

template <typename Editor>
FieldRow<Editor> Page::placeRow(Editor* editor, const QString& label, FieldFlags& flags, QBoxLayout* layout)
{
    FieldRow<Editor> row;
    row.editor = editor;
    // The combined flags go back to the caller, whose own isFieldLocked test must reach the same
    // result as the one here; otherwise a read-only editor could still get a validation handler.
    flags |= m_flags;
    if (isFieldLocked(flags, m_isDefined, m_creating))
        lockEditor(editor);
    if (!label.isEmpty())
        row.label = makeLabel(label, editor);
    if (!layout) {
        if (row.label)
            m_formLayout->addRow(row.label, editor);
        else
            m_formLayout->addRow(editor);
    } else {
        row.layout = new QHBoxLayout;
        if (row.label)
            row.layout->addWidget(row.label);
        row.layout->addWidget(editor);
        layout->addLayout(row.layout);
    }
    return row;
}

FieldRow<QComboBox> Page::createComboBoxRow(const QString& label, FieldFlags& flags, QBoxLayout* layout)
{
    return placeRow(new QComboBox(this), label, flags, layout);
}

FieldRow<QLineEdit> Page::createLineEditRow(const QString& label, FieldFlags& flags, QBoxLayout* layout)
{
    return placeRow(new QLineEdit(this), label, flags, layout);
}

FieldRow<QCheckBox> Page::createCheckBoxRow(const QString& label, FieldFlags& flags, QBoxLayout* layout)
{
    return placeRow(new QCheckBox(this), label, flags, layout);
}

FieldRow<QSpinBox> Page::createSpinBoxRow(const QString& label, FieldFlags& flags, QBoxLayout* layout)
{
    return placeRow(new QSpinBox(this), label, flags, layout);
}

FieldRow<QComboBox> Page::addComboBoxField(const QString& label, QStringList values, StringGetter getter,
                                           StringSetter setter, FieldFlags flags, QBoxLayout* layout)
{
    FieldRow<QComboBox> row = createComboBoxRow(label, flags, layout);
    QComboBox* combo = row.editor;

    // defaultIndex follows the entry shown as Default. For the values "" and "a" it is 0, then 1
    // once an empty item is put in front; it stays -1 when no value is empty.
    int defaultIndex = -1;
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).isEmpty()) {
            values[i] = tr("Default");
            defaultIndex = i;
        }
    }
    const bool custom = flags & FieldFlag::CustomValue;
    if (flags & (FieldFlag::EmptyChoice | FieldFlag::CustomValue)) {
        combo->addItem(QString());
        if (defaultIndex != -1)
            ++defaultIndex;
    }
    combo->addItems(values);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setProperty("class", QStringLiteral("input"));

    const QString current = getter();
    // A stored value is looked up with case respected and, if missing, appended below. An empty
    // one selects the leading empty item if there is one, otherwise the Default entry, otherwise
    // the first value.
    int index = current.isEmpty() ? -1 : combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current.isEmpty() && (flags & (FieldFlag::EmptyChoice | FieldFlag::CustomValue)))
        index = 0;
    else if (current.isEmpty())
        index = defaultIndex != -1 ? defaultIndex : 0;
    if (index == -1) {
        combo->addItem(current);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);

    const QString customText = tr("Custom");
    // Item 0 shows the caption only until the index changes to 0; then its text is cleared so that
    // typing starts from an empty field. The connection is made after setCurrentIndex, so the
    // initial selection does not remove the caption.
    if (custom) {
        combo->setEditable(true);
        combo->setItemText(0, customText);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo, [combo](int chosen) {
            if (chosen == 0)
                combo->setItemText(0, QString());
        });
    }

    // No handler is registered for a locked field, so validation does not call its setter at all.
    if (!isFieldLocked(flags, m_isDefined, m_creating)) {
        QLabel* rowLabel = row.label;
        onValidated(combo, [this, combo, defaultIndex, custom, customText, setter, rowLabel] {
            QString value = combo->currentText();
            const int chosen = combo->currentIndex();
            if (defaultIndex != -1 && chosen == defaultIndex)
                value.clear();
            // "Custom" itself is a caption, not a value.
            else if (custom && chosen == 0 && combo->itemText(0) == customText && value == customText)
                value.clear();
            handleResult(setter(value), rowLabel);
        });
    }
    return row;
}

FieldRow<QLineEdit> Page::addTextField(const QString& label, StringGetter getter, StringSetter setter,
                                       FieldFlags flags, QBoxLayout* layout)
{
    FieldRow<QLineEdit> row = createLineEditRow(label, flags, layout);
    row.editor->setText(getter());
    row.editor->setProperty("class", QStringLiteral("input text-input text-input--darken"));
    if (!isFieldLocked(flags, m_isDefined, m_creating)) {
        QLineEdit* editor = row.editor;
        QLabel* rowLabel = row.label;
        onValidated(editor, [this, editor, setter, rowLabel] { handleResult(setter(editor->text()), rowLabel); });
    }
    return row;
}

FieldRow<QCheckBox> Page::addCheckBoxField(const QString& label, BoolGetter getter, BoolSetter setter,
                                           FieldFlags flags, QBoxLayout* layout)
{
    FieldRow<QCheckBox> row = createCheckBoxRow(label, flags, layout);
    row.editor->setChecked(getter());
    row.editor->setProperty("class", QStringLiteral("checkbox checkbox--darken"));
    if (!isFieldLocked(flags, m_isDefined, m_creating)) {
        QCheckBox* editor = row.editor;
        QLabel* rowLabel = row.label;
        onValidated(editor, [this, editor, setter, rowLabel] { handleResult(setter(editor->isChecked()), rowLabel); });
    }
    return row;
}

FieldRow<QSpinBox> Page::addSliderField(const QString& label, int minimum, int maximum, int singleStep,
                                        IntGetter getter, IntSetter setter, FieldFlags flags, const QString& suffix,
                                        QBoxLayout* layout)
{
    FieldRow<QSpinBox> row;
    row.layout = new QHBoxLayout;
    row.label = new QLabel(label, this);
    row.layout->addWidget(row.label);

    row.slider = new QSlider(Qt::Horizontal, this);
    // Integer division: a step of 5 moves the slider by 2, and a step of 1 is kept at 1 rather
    // than falling to 0.
    const int sliderStep = singleStep < 2 ? 1 : singleStep / 2;
    row.slider->setSingleStep(sliderStep);
    row.slider->setPageStep(sliderStep);
    row.slider->setRange(minimum, maximum);

    row.editor = new QSpinBox(this);
    if (!suffix.isEmpty())
        row.editor->setSuffix(suffix);
    row.editor->setRange(minimum, maximum);
    row.editor->setSingleStep(singleStep);
    row.label->setBuddy(row.editor);

    // The box takes the value first and clamps it, the slider copies the result, and only then are
    // the two connected. With a range of 1 to 128 and a stored 200, both show 128 and the
    // out-of-range mark survives.
    setSpinBoxValue(row.editor, getter(), row.label);
    row.slider->setValue(row.editor->value());
    // The mutual connections do not loop, because setValue emits valueChanged only when the value
    // really changes.
    connect(row.slider, &QSlider::valueChanged, row.editor, &QSpinBox::setValue);
    connect(row.editor, QOverload<int>::of(&QSpinBox::valueChanged), row.slider, &QSlider::setValue);

    flags |= m_flags;
    const bool locked = isFieldLocked(flags, m_isDefined, m_creating);
    if (locked) {
        row.slider->setEnabled(false);
        row.editor->setReadOnly(true);
    }
    row.layout->addWidget(row.slider);
    row.layout->addWidget(row.editor);
    if (layout)
        layout->addLayout(row.layout);
    else
        m_formLayout->addRow(row.layout);

    if (!locked) {
        QSpinBox* editor = row.editor;
        QLabel* rowLabel = row.label;
        onValidated(editor, [this, editor, setter, rowLabel] {
            if (checkSpinBoxValue(editor, rowLabel))
                handleResult(setter(editor->value()), rowLabel);
        });
    }
    return row;
}

FieldRow<QLabel> Page::addInfoRow(const QString& name, const QString& value)
{
    FieldRow<QLabel> row;
    row.label = new QLabel(name, this);
    row.editor = new QLabel(this);
    // Values come from the platform and other users: never read as markup.
    row.editor->setTextFormat(Qt::PlainText);
    row.editor->setText(value);
    m_formLayout->addRow(row.label, row.editor);
    return row;
}

void Page::markOutOfRange(QWidget* box, QLabel* label, const QString& storedValue)
{
    box->setProperty(OutOfRangeProperty, true);
    markRefused(label);
    const QString tip = tr("The stored value %1 is outside the allowed range.").arg(storedValue);
    box->setToolTip(tip);
    if (label)
        label->setToolTip(tip);
}

template <typename Box, typename Value>
void Page::showSpinBoxValue(Box* box, Value value, QLabel* label)
{
    // setValue clamps without notice, so the original value is compared with the range, not the
    // box's content. For a range of 1 to 64 and a value of 100, the box shows 64 and is marked.
    box->setValue(value);
    if (value >= box->minimum() && value <= box->maximum())
        return;
    markOutOfRange(box, label, QString::number(value));
    // Connected after setValue, so that the clamping does not itself clear the mark; the next real
    // change does.
    connect(box, QOverload<Value>::of(&Box::valueChanged), box, [box] { box->setProperty(OutOfRangeProperty, false); });
}

void Page::setSpinBoxValue(QSpinBox* box, int value, QLabel* label)
{
    showSpinBoxValue(box, value, label);
}

void Page::setSpinBoxValue(QDoubleSpinBox* box, double value, QLabel* label)
{
    showSpinBoxValue(box, value, label);
}

bool Page::checkSpinBoxValue(QWidget* box, QLabel* label)
{
    // A box that was never marked has no such property, which reads as false, and passes. For a
    // marked box the state is set here, because the caller then skips its setter and handleResult.
    if (!box->property(OutOfRangeProperty).toBool())
        return true;
    m_validationState = 1;
    markRefused(label);
    return false;
}

void Page::clearLayout(QLayout* layout)
{
    // takeAt passes ownership of the item to this loop, hence the delete. Deleting a widget's item
    // leaves the widget alive, so it is scheduled separately; deleteLater also allows a call from
    // one of its own slots.
    while (QLayoutItem* child = layout->takeAt(0)) {
        if (QWidget* widget = child->widget()) {
            widget->setProperty(RemovedProperty, true);
            widget->deleteLater();
        }
        // For a nested layout the item is the layout itself, so it must be emptied before the
        // delete below destroys it; otherwise its widgets would stay on the page.
        if (QLayout* nested = child->layout())
            clearLayout(nested);
        delete child;
    }
}

} // namespace Cpn
