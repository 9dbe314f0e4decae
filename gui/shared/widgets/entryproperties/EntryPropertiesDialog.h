// The properties of one catalog item (an entity entry of any kind, a
// topology entry or a folder): the item's page list on the left, the current
// page on the right above Cancel and Apply. The dialog edits the item it is
// given, usually the opener's working copy; apart from asking for the
// item's editable properties it sends nothing. When Apply is pressed and the
// current page accepts its values it emits entryValidated() and closes with
// Accepted; the opener then sends the item. Leaving a page validates it
// first, so that the values of every page visited are in the item.
//
// Each page is built from properties fetched for it; only the answer to the
// latest page request builds a page. A read-only dialog locks every field
// and cannot be applied.
#ifndef CPN_ENTRYPROPERTIESDIALOG_H
#define CPN_ENTRYPROPERTIESDIALOG_H

#include "FieldFlags.h"

#include <common/entryproperties.h>
#include <common/entries.h>

#include <QDialog>

#include <functional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class Page;
class PageList;

class EntryPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    EntryPropertiesDialog(VsrClient::CatalogItem* item, QWidget* parent, bool readOnly, bool isDefined);
    ~EntryPropertiesDialog() override;

    PageList* pageList() const;
    // Null while no page is shown.
    Page* currentPage() const;

Q_SIGNALS:
    // Apply was pressed and the current page accepted its values.
    void entryValidated();

public Q_SLOTS:
    void pageRequestedSlot(const QMetaObject* pageClass, QToolButton* button = nullptr);

protected:
    using PropertiesCallback = std::function<void(const Vsr::EntryPropertiesPtr&)>;
    // Asks the session's entry properties manager for the entry's
    // properties; callback runs in the GUI thread, unless the request fails
    // (then only logged).
    virtual void requestProperties(const Vsr::EntryPtr& entry, PropertiesCallback callback);

private:
    void refreshProperties(std::function<void()> continuation);
    void createPage(const QMetaObject* pageClass);
    void updateTitle(const QMetaObject* pageClass);
    void apply();

    PageList* m_pageList = nullptr;
    Page* m_currentPage = nullptr;
    VsrClient::CatalogItem* m_item;
    Vsr::EntryPropertiesPtr m_properties;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QVBoxLayout* m_pageArea = nullptr;
    FieldFlags m_fieldFlags;
    bool m_isDefined;
    // Counts page requests; an answer to an older one is dropped.
    quint64 m_requestCount = 0;
};

} // namespace Cpn

#endif // CPN_ENTRYPROPERTIESDIALOG_H
