/*
 * Runs the creation in two stages inside one window, with one Next and one Previous button serving
 * both. The first stage is a ButtonPage; the type it reports reaches _changeEntityType, which
 * removes that page, builds the entry and puts a PageHolder in its place. From then on the
 * PageHolder drives the buttons, and its accepted signal closes the dialog with success. Cancel
 * rejects the dialog at either stage.
 */
#include "EntryMakerDialog.h"

#include "ButtonPage.h"
#include "PageHolder.h"

#include <libvsrclient/DiodeEntry.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/HybridNetcardEntry.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/TopologyGateEntry.h>
#include <libvsrclient/WifiAPEntry.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

namespace Cpn
{

EntryMakerDialog::EntryMakerDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setWindowTitle(tr("Create an entity"));

    auto* bar = new QFrame(this);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setProperty("class", QStringLiteral("even__background"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);

    m_next = new QPushButton(tr("Next"), bar);
    m_next->setProperty("class", QStringLiteral("btn btn--primary"));
    // Has to come before the ButtonPage is built: its constructor enables Next by clicking the
    // first kind, and disabling it later would undo that.
    m_next->setEnabled(false);
    m_next->setDefault(true);
    m_previous = new QPushButton(tr("Previous"), bar);
    m_previous->setProperty("class", QStringLiteral("btn btn--secondary"));
    m_previous->setEnabled(false);
    auto* cancel = new QPushButton(tr("Cancel"), bar);
    cancel->setProperty("class", QStringLiteral("btn btn--secondary"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_label = new QLabel(tr("Choose an Entity:"), this);
    m_label->setMargin(5);
    layout->addWidget(m_label);

    m_buttonPage = new ButtonPage(m_next, this);
    connect(m_buttonPage, &ButtonPage::buttonClicked, this, &EntryMakerDialog::_changeEntityType);
    layout->addWidget(m_buttonPage);

    // The button bar is added to the layout last, which keeps it at the bottom when the pages are
    // later inserted at the top.
    barLayout->addWidget(cancel);
    barLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Maximum));
    barLayout->addWidget(m_previous);
    barLayout->addWidget(m_next);
    layout->addWidget(bar);
}

EntryMakerDialog::~EntryMakerDialog() = default;

VsrClient::Entry* EntryMakerDialog::entry() const
{
    return m_entry;
}

ButtonPage* EntryMakerDialog::buttonPage() const
{
    return m_buttonPage;
}

PageHolder* EntryMakerDialog::pageHolder() const
{
    return m_pageHolder;
}

QPushButton* EntryMakerDialog::nextButton() const
{
    return m_next;
}

QPushButton* EntryMakerDialog::previousButton() const
{
    return m_previous;
}

void EntryMakerDialog::_changeEntityType(Vsr::EntityType type)
{
    // The kind is chosen once.
    if (!m_buttonPage)
        return;
    // The page is deleted after the click that reported the kind returns.
    m_buttonPage->hide();
    m_buttonPage->deleteLater();
    // Cleared at once, though the page itself lives on until the event loop deletes it, so a
    // second report in between stops at the check above.
    m_buttonPage = nullptr;
    delete m_label;
    m_label = nullptr;

    // Each case makes a pair: the platform's data object, held by m_entryPtr, and the client entry
    // around it, a child of this dialog. The kinds in ButtonPage's table all have a case, and a
    // kind added there needs one here too.
    switch (type) {
    case Vsr::EntityTypeDiode: {
        setWindowTitle(tr("Create an entity: Diode"));
        Vsr::DiodeEntryPtr data = new Vsr::DiodeEntry;
        m_entryPtr = data;
        m_entry = new VsrClient::DiodeEntry(data, this);
        break;
    }
    case Vsr::EntityTypeDomain: {
        Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
        m_entryPtr = data;
        m_entry = new VsrClient::DomainEntry(data, this);
        break;
    }
    case Vsr::EntityTypeHybridNetcard: {
        setWindowTitle(tr("Create an entity: Hybrid Netcard"));
        Vsr::HybridNetcardEntryPtr data = new Vsr::HybridNetcardEntry;
        m_entryPtr = data;
        m_entry = new VsrClient::HybridNetcardEntry(data, this);
        break;
    }
    case Vsr::EntityTypeSwitch: {
        setWindowTitle(tr("Create an entity: Switch"));
        Vsr::SwitchEntryPtr data = new Vsr::SwitchEntry;
        m_entryPtr = data;
        m_entry = new VsrClient::SwitchEntry(data, this);
        break;
    }
    case Vsr::EntityTypeTopologyGate: {
        setWindowTitle(tr("Create an entity: Topology Gate"));
        Vsr::TopologyGateEntryPtr data = new Vsr::TopologyGateEntry;
        m_entryPtr = data;
        m_entry = new VsrClient::TopologyGateEntry(data, this);
        break;
    }
    case Vsr::EntityTypeWifiAP: {
        setWindowTitle(tr("Create an entity: Wifi access point"));
        Vsr::WifiAPEntryPtr data = new Vsr::WifiAPEntry;
        m_entryPtr = data;
        m_entry = new VsrClient::WifiAPEntry(data, this);
        break;
    }
    default:
        return;
    }
    // The defaults come before the PageHolder because its constructor picks the steps from the
    // entry and asks for the entry's properties straight away.
    m_entry->setDefaultValues();
    setFixedSize(600, 400);

    // This runs inside a click on Next, and the PageHolder connects to the same signal. Qt does
    // not call connections made while a signal is being delivered, so this click does not also
    // move the pages on.
    m_pageHolder = new PageHolder(m_entry, m_next, m_previous, this);
    connect(m_pageHolder, &PageHolder::accepted, this, &QDialog::accept);
    // The cast holds because the constructor installs a QVBoxLayout; QLayout itself has no
    // insertWidget().
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_pageHolder);
}

} // namespace Cpn
