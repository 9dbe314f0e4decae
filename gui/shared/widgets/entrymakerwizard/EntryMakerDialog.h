// The entry maker: the user picks the kind of entity, walks through the
// property pages of that kind, and has the platform create the entry. The
// new entry lives only here until the platform has it; it goes with the
// dialog. Accepted once the platform created the entry.
#ifndef CPN_ENTRYMAKERDIALOG_H
#define CPN_ENTRYMAKERDIALOG_H

#include <common/entries.h>
#include <common/entrymaker.h>

#include <QDialog>

class QLabel;
class QPushButton;

namespace VsrClient
{
class Entry;
}

namespace Cpn
{

class ButtonPage;
class PageHolder;

class EntryMakerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EntryMakerDialog(QWidget* parent = nullptr);
    ~EntryMakerDialog() override;

    // Null until a kind is chosen.
    VsrClient::Entry* entry() const;
    // Null once a kind is chosen.
    ButtonPage* buttonPage() const;
    // Null until a kind is chosen.
    PageHolder* pageHolder() const;
    QPushButton* nextButton() const;
    QPushButton* previousButton() const;

public Q_SLOTS:
    void _changeEntityType(Vsr::EntityType type);

private:
    Vsr::EntryPtr m_entryPtr;
    VsrClient::Entry* m_entry = nullptr;
    ButtonPage* m_buttonPage = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
    QLabel* m_label = nullptr;
    PageHolder* m_pageHolder = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTRYMAKERDIALOG_H
