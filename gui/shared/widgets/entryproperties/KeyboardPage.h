// The keyboard layout of a domain.
#ifndef CPN_KEYBOARDPAGE_H
#define CPN_KEYBOARDPAGE_H

#include "Page.h"

namespace Cpn
{

class KeyboardPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/keyboard--32.svgh")
    Q_CLASSINFO("domainTypeBlacklist", "kvm,qemu")

public:
    // Invokable, with the parameter list the other pages share, because pages are created through
    // their meta-object, which finds a constructor by its argument types.
    Q_INVOKABLE KeyboardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~KeyboardPage() override;
};

} // namespace Cpn

#endif // CPN_KEYBOARDPAGE_H
