// Base of every property page of a catalog item. A page is a form whose
// rows are made by the field builders below: each builder makes the editor
// and its label, fills the editor from a getter, locks it by the field's
// flags, and writes the editor's value back through a setter when the page
// is validated. Nothing is written while the user types.
//
// Validation: the caller sets validationState() to 0, emits validated() and
// reads validationState() back (validate() does the three): 1 means a setter
// refused a value, whose row label the page marked dark red; 0 means every
// value was accepted or unchanged. Setters answer 0 (set), 1 (refused) or
// 2 (unchanged) and write into the item at once.
//
// A concrete page carries Q_OBJECT, the class information "icon" (and
// "domainTypeBlacklist" where it applies) and one invokable constructor
// with exactly these parameter types:
//   (VsrClient::CatalogItem*, Vsr::EntryPropertiesPtr, FieldFlags, bool isDefined, bool creating, QWidget*)
// so that PropertyPageFactory::createPage can make it from its meta-object.
#ifndef CPN_PAGE_H
#define CPN_PAGE_H

#include "FieldFlags.h"
#include "FieldRow.h"

#include <common/entryproperties.h>

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QSpinBox;

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class MacAddressManagerWidget;

template <typename T>
class SubPageContainer;

class Page : public QWidget
{
    Q_OBJECT

public:
    using StringGetter = std::function<QString()>;
    using StringSetter = std::function<int(const QString&)>;
    using BoolGetter = std::function<bool()>;
    using BoolSetter = std::function<int(bool)>;
    using IntGetter = std::function<int()>;
    using IntSetter = std::function<int(int)>;

    Page(VsrClient::CatalogItem* item, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
         bool creating, QWidget* parent);
    ~Page() override;

    VsrClient::CatalogItem* item() const;
    Vsr::EntryPropertiesPtr properties() const;
    FieldFlags flags() const;
    bool isDefined() const;
    bool isCreating() const;

    // 2 when built, then 0 or 1 after each validation.
    int validationState() const;
    void setValidationState(int state);
    // Runs one validation; true when nothing was refused.
    bool validate();

    // Binds a member function to its object, as a getter or a setter:
    //   addTextField(tr("Name"), member(entry, &Entry::name), member(entry, &Entry::setName));
    template <typename T, typename M>
    static auto member(T* object, M function)
    {
        return [object, function](auto&&... args) { return (object->*function)(std::forward<decltype(args)>(args)...); };
    }

    // An empty value in values is shown as "Default" and hands the setter an
    // empty string. A current value that is not among values is added at
    // the end and selected, so that it stays visible.
    FieldRow<QComboBox> addComboBoxField(const QString& label, QStringList values, StringGetter getter,
                                         StringSetter setter, FieldFlags flags = 0, QBoxLayout* layout = nullptr);
    FieldRow<QLineEdit> addTextField(const QString& label, StringGetter getter, StringSetter setter,
                                     FieldFlags flags = 0, QBoxLayout* layout = nullptr);
    FieldRow<QCheckBox> addCheckBoxField(const QString& label, BoolGetter getter, BoolSetter setter,
                                         FieldFlags flags = 0, QBoxLayout* layout = nullptr);
    // A slider and a spin box that follow each other; the slider moves by
    // half the spin box's step.
    FieldRow<QSpinBox> addSliderField(const QString& label, int minimum, int maximum, int singleStep,
                                      IntGetter getter, IntSetter setter, FieldFlags flags = 0,
                                      const QString& suffix = QString(), QBoxLayout* layout = nullptr);
    // A read-only row; the editor is the value label, the label the name.
    FieldRow<QLabel> addInfoRow(const QString& name, const QString& value);

    // One tab per list element (defined in SubPageContainer.h).
    template <typename T>
    SubPageContainer<T>* addSubPageList(std::function<QList<typename T::value_type>()> getter,
                                        std::function<int(const QList<typename T::value_type>&)> setter,
                                        FieldFlags listFlags, int maximum);

    // Bare rows: the editor (locked by the rule) and its label, added to the
    // form or, with a layout, as a row layout of their own appended to it.
    // flags is combined with the page's flags in place.
    FieldRow<QComboBox> createComboBoxRow(const QString& label, FieldFlags& flags, QBoxLayout* layout = nullptr);
    FieldRow<QLineEdit> createLineEditRow(const QString& label, FieldFlags& flags, QBoxLayout* layout = nullptr);
    FieldRow<QCheckBox> createCheckBoxRow(const QString& label, FieldFlags& flags, QBoxLayout* layout = nullptr);
    FieldRow<QSpinBox> createSpinBoxRow(const QString& label, FieldFlags& flags, QBoxLayout* layout = nullptr);

    // The locking rule with the page's flags, isDefined and creating.
    bool isLocked(FieldFlags fieldFlags) const;
    // Locks a hand-built editor as its kind is locked: line edits, text
    // edits, spin boxes and date edits become read-only, others disabled.
    static void lockEditor(QWidget* editor);

    // The standard answer to a setter's result: 1 marks the page refused and
    // the label dark red, 0 turns a fresh state (2) into 0.
    void handleResult(int result, QLabel* label);
    // Runs handler on every validation, while the page lives.
    void onValidated(std::function<void()> handler);
    // The same while owner lives and has not been taken out by clearLayout,
    // so that the handler of a field goes with the field's editor.
    void onValidated(QWidget* owner, std::function<void()> handler);

    // A value a spin box cannot hold (outside its range) is not clamped
    // silently: the row is shown refused at once, and stays refused without
    // writing anything until the user changes the box.
    void setSpinBoxValue(QSpinBox* box, int value, QLabel* label);
    void setSpinBoxValue(QDoubleSpinBox* box, double value, QLabel* label);
    // False, with the row marked refused, while box still holds such a value.
    bool checkSpinBoxValue(QWidget* box, QLabel* label);

    // Empties the layout; its widgets are deleted later and their
    // validation handlers stop at once.
    static void clearLayout(QLayout* layout);

    static void markRefused(QLabel* label);

Q_SIGNALS:
    void validated();

protected:
    QFormLayout* formLayout() const;

    // A MAC address editor whose vendor and address rows are laid out in
    // this form, read-only when locked, showing address, or a random one
    // when the field is empty and editable. label is the address row's.
    MacAddressManagerWidget* addMacAddressRows(const QString& address, bool locked, QLabel** label);

    // The properties as the class a page needs; a page cannot be built
    // without them, so anything else throws IceUtil::NullHandleException.
    template <typename T>
    IceInternal::Handle<T> requiredProperties() const
    {
        IceInternal::Handle<T> typed = IceInternal::Handle<T>::dynamicCast(m_properties);
        if (!typed)
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        return typed;
    }

private:
    QLabel* makeLabel(const QString& text, QWidget* buddy);
    template <typename Editor>
    FieldRow<Editor> placeRow(Editor* editor, const QString& label, FieldFlags& flags, QBoxLayout* layout);
    void markOutOfRange(QWidget* box, QLabel* label, const QString& storedValue);
    template <typename Box, typename Value>
    void showSpinBoxValue(Box* box, Value value, QLabel* label);

    VsrClient::CatalogItem* m_item;
    Vsr::EntryPropertiesPtr m_properties;
    QFormLayout* m_formLayout;
    int m_validationState = 2;
    FieldFlags m_flags;
    bool m_isDefined;
    bool m_creating;
};

} // namespace Cpn

#endif // CPN_PAGE_H
