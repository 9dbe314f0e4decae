// The column on the left of the entry properties dialog: a header per
// section and a checkable button per page of the item, in table order. A
// click on a button asks for its page.
#ifndef CPN_PAGELIST_H
#define CPN_PAGELIST_H

#include "PropertyPageFactory.h"

#include <QList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace VsrClient
{
class Entry;
}

namespace Cpn
{

class PageList : public QWidget
{
    Q_OBJECT

public:
    // entry is null for a folder; a domain's blacklisted pages get no
    // button.
    PageList(const QList<PropertyPageFactory::Section>& sections, VsrClient::Entry* entry, QWidget* parent);
    ~PageList() override;

    // In the order they were added.
    QList<QToolButton*> buttons() const;
    // Null for a button that is not in the list.
    const QMetaObject* pageClass(QToolButton* button) const;

Q_SIGNALS:
    void pageRequested(const QMetaObject* pageClass, QToolButton* button = nullptr);

private:
    QVBoxLayout* m_layout;
    QList<QToolButton*> m_buttons;
    QList<const QMetaObject*> m_pageClasses;
};

} // namespace Cpn

// A page class travels as its meta-object.
Q_DECLARE_METATYPE(const QMetaObject*)

#endif // CPN_PAGELIST_H
