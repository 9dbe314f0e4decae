/*
 * Walks the entry through its steps and sends it at the end. A click on Next, Previous or a step
 * goes to _changePage, which validates the current page when moving forward, deletes it and asks
 * for the entry's properties; the answer leads to showPage. An index past the last step makes
 * showPage call sendEntry instead, which ends in accepted or in _onFailure. m_requestCount
 * discards outdated answers, and m_creating blocks moves while the entry is being created.
 */
#include "PageHolder.h"

#include "EntryMakerPageList.h"
#include "EntryMakerPageSet.h"

#include <CapronaSession.h>
#include <Page.h>
#include <PropertyPageFactory.h>

#include <common/entrymaker.h>
#include <common/proxies_entrymaker.h>
#include <libvsrclient/AsyncGuard.h>
#include <libvsrclient/Entry.h>
#include <libvsrclient/EntryMaker.h>
#include <libvsrclient/EntryPropertiesManager.h>
#include <libvsrclient/Session.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace Cpn
{

PageHolder::PageHolder(VsrClient::Entry* entry, QPushButton* next, QPushButton* previous, QWidget* parent)
    : QWidget(parent)
    , m_pageSet(new EntryMakerPageSet(entry))
    , m_entry(entry)
    , m_next(next)
    , m_previous(previous)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);

    m_pageList = new EntryMakerPageList(m_pageSet->steps(), this);
    m_pageList->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::MinimumExpanding);
    connect(m_pageList, &EntryMakerPageList::pageChangeRequested, this, &PageHolder::_changePage);
    row->addWidget(m_pageList);

    auto* pageArea = new QFrame(this);
    pageArea->setFrameShape(QFrame::NoFrame);
    pageArea->setProperty("class", QStringLiteral("odd__background"));
    pageArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_pageLayout = new QVBoxLayout(pageArea);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pageArea);

    // The index is read at the time of the click. On the last step the sum equals the page count,
    // which starts the creation.
    connect(m_next, &QPushButton::clicked, this, [this] { _changePage(m_currentIndex + 1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { _changePage(m_currentIndex - 1); });

    _refreshProperties([this] {
        m_next->setEnabled(true);
        showPage(m_currentIndex);
    });
}

PageHolder::~PageHolder() = default;

// Null while the properties for the next page are awaited, and once the steps are done.
Page* PageHolder::currentPage() const
{
    return m_currentPage;
}

// Equals pageSet().count() during the creation and after it has failed.
int PageHolder::currentIndex() const
{
    return m_currentIndex;
}

EntryMakerPageList* PageHolder::pageList() const
{
    return m_pageList;
}

const EntryMakerPageSet& PageHolder::pageSet() const
{
    return *m_pageSet;
}

bool PageHolder::isCreating() const
{
    return m_creating;
}

void PageHolder::_refreshProperties(std::function<void()> continuation)
{
    VsrClient::Session* session = VsrClient::Session::instance();
    VsrClient::EntryPropertiesManager* manager = session ? session->entryPropertiesManager() : nullptr;
    if (!manager) {
        qWarning("No session: the properties of the new entry cannot be asked for");
        return;
    }
    // Each request takes a number, and its answer counts only if no later request was made: after
    // requests 4 and 5, the answer to 4 is dropped whenever it arrives.
    const quint64 request = ++m_requestCount;
    manager->getEntryProperties(
        m_entry->entryPtr(),
        VsrClient::AsyncGuard(this, [this, request, continuation](const Vsr::EntryPropertiesPtr& properties) {
            if (request != m_requestCount)
                return;
            // Stored before the continuation runs, because showPage passes them to the new page.
            m_properties = properties;
            continuation();
        }));
}

// With 3 pages, a failed creation leaves the index at 3; Next then asks for 4, which is cut to 3
// and sends the entry again.
void PageHolder::_changePage(int index)
{
    // One entry, one request: nothing moves while the platform creates it.
    if (m_creating || index < 0)
        return;
    if (m_currentPage) {
        // Going back skips validation, so a page with a refused value can still be left that way.
        if (index >= m_currentIndex) {
            // Reset first, so that a refusal from an earlier try does not block this one; the
            // handlers of validated set it to 1 again if a value is still refused.
            m_currentPage->setValidationState(0);
            emit m_currentPage->validated();
            if (m_currentPage->validationState() == 1)
                return;
        }
        m_pageLayout->removeWidget(m_currentPage);
        delete m_currentPage;
        m_currentPage = nullptr;
    }
    // Past the last step is the creation, never a step further, so that
    // Previous leads back to the last page. Clicks before the answer ask
    // again, and only the latest answer goes on: one creation request.
    index = qMin(index, m_pageSet->count());
    _refreshProperties([this, index] { showPage(index); });
}

void PageHolder::showPage(int index)
{
    m_currentIndex = index;
    const QMetaObject* pageClass = m_pageSet->pageAt(index);
    if (!pageClass) {
        sendEntry();
        return;
    }
    m_previous->setEnabled(index != 0);
    delete m_currentPage;
    // The entry is still new: no flags, not defined, being created.
    m_currentPage =
        PropertyPageFactory::createPage(pageClass, m_entry, m_properties, 0, false, true, this);
    if (m_currentPage)
        m_pageLayout->addWidget(m_currentPage);
    // With 3 pages the button reads "Create" at index 2.
    m_next->setText(index == m_pageSet->count() - 1 ? tr("Create") : tr("Next"));
    m_pageList->setCurrentIndex(index);
}

void PageHolder::sendEntry()
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::EntryMaker* maker = session ? session->entryMaker() : nullptr;
    if (!maker || !maker->proxy()) {
        qWarning("No session: the new entry cannot be sent");
        // Previous is restored so that the user can return to the last page; m_creating is still
        // false here.
        m_previous->setEnabled(m_currentIndex != 0);
        return;
    }
    // Nothing moves while the platform creates the entry.
    m_creating = true;
    // The step buttons in the page list stay enabled, and it is m_creating that makes their clicks
    // do nothing.
    m_next->setEnabled(false);
    m_previous->setEnabled(false);
    maker->proxy()->begin_createEntry(
        m_entry->entryPtr(), this, [this] { emit accepted(); },
        [this](QSharedPointer<Ice::Exception> exception) { _onFailure(exception); });
}

void PageHolder::_onFailure(QSharedPointer<Ice::Exception> exception)
{
    // The flag and buttons are restored before the message box, whose exec() runs its own event
    // loop. No page is shown at this point: Previous returns to the last one and Next sends again.
    m_creating = false;
    m_next->setEnabled(true);
    m_previous->setEnabled(m_currentIndex != 0);
    QString reason = tr("Unknown error");
    // Only an EntryCreationException brings a reason; for other exceptions the cast gives null and
    // the general text stays.
    if (const auto* refusal = dynamic_cast<const Vsr::EntryCreationException*>(exception.data()))
        reason = refusal->message;
    QMessageBox box(QMessageBox::Critical, tr("Error"), tr("Unable to create the entity: %1").arg(reason),
                    QMessageBox::Ok, this);
    // The reason is the platform's text, shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace Cpn
