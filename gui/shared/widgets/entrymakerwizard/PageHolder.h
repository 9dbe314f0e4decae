// The steps of the entry maker: one property page at a time beside the
// list of steps. Moving forward validates the shown page into the entry;
// every step change fetches the entry's properties afresh, since what may
// be edited depends on the values chosen so far. Past the last step the
// entry goes to the platform's entry maker.
#ifndef CPN_PAGEHOLDER_H
#define CPN_PAGEHOLDER_H

#include <common/entryproperties.h>

#include <Ice/Exception.h>

#include <QSharedPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

namespace VsrClient
{
class Entry;
}

namespace Cpn
{

class EntryMakerPageList;
class EntryMakerPageSet;
class Page;

class PageHolder : public QWidget
{
    Q_OBJECT

public:
    PageHolder(VsrClient::Entry* entry, QPushButton* next, QPushButton* previous, QWidget* parent);
    ~PageHolder() override;

    // Null while no page is shown.
    Page* currentPage() const;
    int currentIndex() const;
    EntryMakerPageList* pageList() const;
    const EntryMakerPageSet& pageSet() const;
    // True from the sending of the creation request to its answer.
    bool isCreating() const;

Q_SIGNALS:
    // The platform created the entry.
    void accepted();

public Q_SLOTS:
    void _onFailure(QSharedPointer<Ice::Exception> exception);

private:
    void _refreshProperties(std::function<void()> continuation);
    void _changePage(int index);
    void showPage(int index);
    void sendEntry();

    std::unique_ptr<EntryMakerPageSet> m_pageSet;
    Page* m_currentPage = nullptr;
    VsrClient::Entry* m_entry;
    QVBoxLayout* m_pageLayout = nullptr;
    Vsr::EntryPropertiesPtr m_properties;
    EntryMakerPageList* m_pageList = nullptr;
    int m_currentIndex = 0;
    QPushButton* m_next;
    QPushButton* m_previous;
    // Only the answer of the latest properties request builds a page.
    quint64 m_requestCount = 0;
    bool m_creating = false;
};

} // namespace Cpn

#endif // CPN_PAGEHOLDER_H
