// A property page for one element of a list value of an item (a disk, a
// network card, a CD drive), shown as one tab of a SubPageContainer. A
// concrete sub-page keeps its own copy of the element and declares:
//   using value_type = <the element type>;
//   value_type value() const;           // the element as edited so far
//   static QString placeholderTitle();  // tab title while the list is empty
//   static QString placeholderText();   // text of that tab
// and an invokable constructor taking the element first:
//   (value_type, VsrClient::CatalogItem*, Vsr::EntryPropertiesPtr, FieldFlags, bool isDefined, bool creating, QWidget*)
#ifndef CPN_SUBPAGE_H
#define CPN_SUBPAGE_H

#include "Page.h"

namespace Cpn
{

class SubPage : public Page
{
    Q_OBJECT

public:
    SubPage(VsrClient::CatalogItem* item, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
            bool creating, QWidget* parent);
    ~SubPage() override;

    // Title of the element's tab at position index.
    virtual QString tabTitle(int index) const = 0;
};

} // namespace Cpn

#endif // CPN_SUBPAGE_H
