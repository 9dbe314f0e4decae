// The tabs of a list value of an item: one sub-page of class T per element,
// with an add button and closable, movable tabs when the list may change,
// and a placeholder tab while the list is empty. Tabs are titled by
// position and retitled when one is closed or moved.
#ifndef CPN_SUBPAGECONTAINER_H
#define CPN_SUBPAGECONTAINER_H

#include "Page.h"
#include "SubPage.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

// What a page passes when it builds a list.
struct SubPageListOptions
{
    // Whether the list itself may change (the locking rule, combined with
    // the page's flags).
    FieldFlags listFlags = 0;
    // Given to every sub-page.
    FieldFlags pageFlags = 0;
    bool isDefined = false;
    bool creating = false;
    // The most elements the list may hold; 0 for no limit.
    int maximum = 0;
};

// Makes the add button's icon; kept out of the template.
QToolButton* makeSubPageAddButton(QWidget* parent);

template <typename T>
class SubPageContainer : public QTabWidget
{
public:
    using value_type = typename T::value_type;
    using ListOptions = SubPageListOptions;

    static SubPageContainer* create(const QList<value_type>& elements, VsrClient::CatalogItem* item,
                                    Vsr::EntryPropertiesPtr properties, const ListOptions& options, QWidget* parent)
    {
        auto* container = new SubPageContainer(parent);
        container->m_item = item;
        container->m_properties = properties;
        container->m_options = options;
        container->m_locked =
            isFieldLocked(options.listFlags | options.pageFlags, options.isDefined, options.creating);
        container->setMovable(!container->m_locked);
        if (!container->m_locked) {
            container->m_addButton = makeSubPageAddButton(container);
            container->setCornerWidget(container->m_addButton, Qt::TopRightCorner);
            QObject::connect(container->m_addButton, &QToolButton::clicked, container,
                             [container] { container->addSubPage(); });
            QObject::connect(container, &QTabWidget::tabCloseRequested, container,
                             [container](int index) { container->closeSubPage(index); });
        }
        QObject::connect(container->tabBar(), &QTabBar::tabMoved, container, [container] { container->retitle(); });
        for (int i = 0; i < elements.size(); ++i) {
            T* page = new T(elements.at(i), item, properties, options.pageFlags, options.isDefined, options.creating,
                            container);
            container->addTab(page, page->tabTitle(i));
        }
        container->setTabsClosable(!container->m_locked && !elements.isEmpty());
        if (elements.isEmpty())
            container->showEmpty();
        container->updateAddButton();
        container->show();
        return container;
    }

    // Replaces the tabs by the placeholder tab.
    void showEmpty()
    {
        setTabsClosable(false);
        m_placeholder = true;
        auto* label = new QLabel(T::placeholderText(), this);
        label->setMinimumHeight(200);
        label->setContentsMargins(10, 10, 10, 10);
        addTab(label, T::placeholderTitle());
    }

    // Appends a tab for a new element and selects it.
    void addSubPage()
    {
        if (m_locked || !canAdd())
            return;
        if (m_placeholder) {
            QWidget* placeholder = widget(0);
            removeTab(0);
            delete placeholder;
        }
        setTabsClosable(true);
        m_placeholder = false;
        T* page = new T(newElement<T>(0), m_item, m_properties, m_options.pageFlags, m_options.isDefined,
                        m_options.creating, this);
        addTab(page, page->tabTitle(count()));
        setCurrentIndex(count() - 1);
        updateAddButton();
    }

    // The sub-pages in tab order.
    QList<T*> subPages() const
    {
        QList<T*> pages;
        for (int i = 0; i < count(); ++i) {
            if (T* page = qobject_cast<T*>(widget(i)))
                pages << page;
        }
        return pages;
    }

    bool isShowingPlaceholder() const { return m_placeholder; }
    // Null when the list is locked.
    QToolButton* addButton() const { return m_addButton; }

private:
    explicit SubPageContainer(QWidget* parent)
        : QTabWidget(parent)
    {
    }

    // A new element: the sub-page's defaultValue() where it has one.
    template <typename U>
    static auto newElement(int) -> decltype(U::defaultValue())
    {
        return U::defaultValue();
    }
    template <typename U>
    static value_type newElement(...)
    {
        return value_type();
    }

    int elementCount() const { return m_placeholder ? 0 : count(); }
    bool canAdd() const { return m_options.maximum <= 0 || elementCount() < m_options.maximum; }

    void closeSubPage(int index)
    {
        QWidget* page = widget(index);
        if (!qobject_cast<T*>(page))
            return;
        removeTab(index);
        delete page;
        if (count() > 0)
            retitle();
        else
            showEmpty();
        updateAddButton();
    }

    void retitle()
    {
        if (m_placeholder)
            return;
        for (int i = 0; i < count(); ++i) {
            if (T* page = qobject_cast<T*>(widget(i)))
                setTabText(i, page->tabTitle(i));
        }
    }

    void updateAddButton()
    {
        if (m_addButton)
            m_addButton->setVisible(canAdd());
    }

    VsrClient::CatalogItem* m_item = nullptr;
    Vsr::EntryPropertiesPtr m_properties;
    ListOptions m_options;
    bool m_locked = false;
    bool m_placeholder = false;
    QToolButton* m_addButton = nullptr;
};

template <typename T>
SubPageContainer<T>* Page::addSubPageList(std::function<QList<typename T::value_type>()> getter,
                                          std::function<int(const QList<typename T::value_type>&)> setter,
                                          FieldFlags listFlags, int maximum)
{
    SubPageListOptions options;
    options.listFlags = listFlags;
    options.pageFlags = flags();
    options.isDefined = isDefined();
    options.creating = isCreating();
    options.maximum = maximum;
    SubPageContainer<T>* container = SubPageContainer<T>::create(getter(), item(), properties(), options, this);
    formLayout()->addRow(container);
    // A read-only page writes nothing back. A list that is only fixed in
    // length still writes back what its elements' pages changed.
    if (flags() & FieldFlag::ReadOnly)
        return container;
    onValidated([this, container, setter] {
        QList<typename T::value_type> elements;
        bool refused = false;
        for (int i = 0; i < container->count(); ++i) {
            T* page = qobject_cast<T*>(container->widget(i));
            if (!page)
                continue;
            if (!page->validate()) {
                container->setCurrentIndex(i);
                refused = true;
            }
            elements << page->value();
        }
        if (refused)
            setValidationState(1);
        handleResult(setter(elements), nullptr);
    });
    return container;
}

} // namespace Cpn

#endif // CPN_SUBPAGECONTAINER_H
