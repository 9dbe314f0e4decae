/*
 * Shows one page of an item's properties at a time and swaps pages on request. A click in the page
 * list, or the queued first request, enters pageRequestedSlot, which validates and deletes the
 * page on show; refreshProperties then fetches fresh properties and createPage builds the next
 * page from them. Until the answer arrives no page exists, so m_currentPage is null and has to be
 * checked before use. m_requestCount ties an answer to its request, and m_fieldFlags carries the
 * read-only state into the pages.
 */
#include "EntryPropertiesDialog.h"

#include "Page.h"
#include "PageList.h"
#include "PropertyPageFactory.h"

#include <libvsrclient/AsyncGuard.h>
#include <libvsrclient/Entry.h>
#include <libvsrclient/EntryPropertiesManager.h>
#include <libvsrclient/Session.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Cpn
{

EntryPropertiesDialog::EntryPropertiesDialog(VsrClient::CatalogItem* item, QWidget* parent, bool readOnly,
                                             bool isDefined)
    : QDialog(parent)
    , m_item(item)
    , m_fieldFlags(readOnly ? FieldFlag::ReadOnly : 0)
    , m_isDefined(isDefined)
{
    setMinimumSize(600, 400);
    auto* topLayout = new QHBoxLayout(this);
    topLayout->setContentsMargins(0, 0, 0, 0);

    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setProperty("class", QStringLiteral("btn btn--secondary"));
    m_applyButton = new QPushButton(tr("Apply"), this);
    m_applyButton->setProperty("class", QStringLiteral("btn btn--primary"));
    // Nothing of a read-only item may go back to the platform.
    m_applyButton->setEnabled(!readOnly);

    m_pageList = new PageList(PropertyPageFactory::sections(item), qobject_cast<VsrClient::Entry*>(item), this);
    topLayout->addWidget(m_pageList);

    m_pageArea = new QVBoxLayout;
    topLayout->addLayout(m_pageArea, 0);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(4, 4, 4, 4);
    buttonRow->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Maximum));
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addWidget(m_applyButton);
    m_pageArea->addLayout(buttonRow);

    connect(m_pageList, &PageList::pageRequested, this, &EntryPropertiesDialog::pageRequestedSlot);
    // Cancel undoes nothing: values stored by pages left earlier stay in the item, so the opener
    // has to drop its copy.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_applyButton, &QPushButton::clicked, this, &EntryPropertiesDialog::apply);

    // The first page is asked for once the event loop runs, so that the
    // request goes through requestProperties as the dialog's class has it.
    const QList<QToolButton*> buttons = m_pageList->buttons();
    if (!buttons.isEmpty()) {
        const QMetaObject* first = m_pageList->pageClass(buttons.first());
        // With the dialog as context object, the call is dropped if the dialog is destroyed first.
        // Both members are checked because a page may have been asked for in the meantime: an
        // entry's request shows in the counter at once, while an item that is no entry gets its
        // page without being counted.
        QMetaObject::invokeMethod(
            this,
            [this, first] {
                if (!m_currentPage && m_requestCount == 0)
                    pageRequestedSlot(first, nullptr);
            },
            Qt::QueuedConnection);
    }
}

EntryPropertiesDialog::~EntryPropertiesDialog() = default;

PageList* EntryPropertiesDialog::pageList() const
{
    return m_pageList;
}

Page* EntryPropertiesDialog::currentPage() const
{
    return m_currentPage;
}

void EntryPropertiesDialog::pageRequestedSlot(const QMetaObject* pageClass, QToolButton* button)
{
    if (!pageClass)
        return;
    if (m_currentPage) {
        // Asking for the page on show keeps it, with its edits, and sends no request.
        if (qstrcmp(m_currentPage->metaObject()->className(), pageClass->className()) == 0) {
            if (button)
                button->setChecked(true);
            return;
        }
        if (!m_currentPage->validate()) {
            // The refusing page stays, with its button.
            if (button)
                button->setChecked(false);
            return;
        }
        delete m_currentPage;
        m_currentPage = nullptr;
    }
    const QList<QToolButton*> buttons = m_pageList->buttons();
    QToolButton* checked = button ? button : (buttons.isEmpty() ? nullptr : buttons.first());
    for (QToolButton* other : buttons)
        other->setChecked(other == checked);
    // The title names the new page already while its properties are on their way.
    updateTitle(pageClass);
    refreshProperties([this, pageClass] { createPage(pageClass); });
}

void EntryPropertiesDialog::refreshProperties(std::function<void()> continuation)
{
    // An item that is no entry, such as a folder, has no properties to fetch, so its page is built
    // before this call returns.
    auto* entry = qobject_cast<VsrClient::Entry*>(m_item);
    if (!entry) {
        continuation();
        return;
    }
    // Example: page A makes request 1 and page B request 2 before any answer. Answer 1 then finds
    // the counter at 2 and is dropped, and answer 2 builds page B.
    const quint64 request = ++m_requestCount;
    requestProperties(entry->entryPtr(),
                      VsrClient::AsyncGuard(this, [this, request, continuation](const Vsr::EntryPropertiesPtr& properties) {
                          // A later request has been made since: its answer builds the page.
                          if (request != m_requestCount)
                              return;
                          m_properties = properties;
                          continuation();
                      }));
}

void EntryPropertiesDialog::requestProperties(const Vsr::EntryPtr& entry, PropertiesCallback callback)
{
    VsrClient::Session* session = VsrClient::Session::instance();
    VsrClient::EntryPropertiesManager* manager = session ? session->entryPropertiesManager() : nullptr;
    // Without a manager the callback never runs. The old page is already deleted by then, so the
    // page area stays empty.
    if (!manager) {
        qWarning("No session: the properties of the entry cannot be asked for");
        return;
    }
    manager->getEntryProperties(entry, std::move(callback));
}

void EntryPropertiesDialog::createPage(const QMetaObject* pageClass)
{
    delete m_currentPage;
    // The false says that no entry is being created, which locks fields marked CreationOnly.
    m_currentPage = PropertyPageFactory::createPage(pageClass, m_item, m_properties, m_fieldFlags, m_isDefined,
                                                    false, this);
    if (!m_currentPage)
        return;
    // Index 0 keeps the page above the button row, which was added to the same layout first.
    m_pageArea->insertWidget(0, m_currentPage);
    updateTitle(pageClass);
}

void EntryPropertiesDialog::updateTitle(const QMetaObject* pageClass)
{
    setWindowTitle(tr("Properties: %1 > %2")
                       .arg(m_item->name(), PropertyPageFactory::pageTitle(QString::fromLatin1(pageClass->className()))));
}

void EntryPropertiesDialog::apply()
{
    // Before the first page arrives, or after a failed request, there is
    // nothing to apply.
    if (!m_currentPage)
        return;
    if (!m_currentPage->validate())
        return;
    // Emitted before accept, so directly connected handlers run while the dialog is still open.
    Q_EMIT entryValidated();
    accept();
}

} // namespace Cpn
