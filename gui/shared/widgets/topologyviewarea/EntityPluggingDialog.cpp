/*
 * Builds one row per candidate wire, each offering the same free plugs, and on OK turns the
 * checked rows into a map from wire id to plug. Two checked rows with the same plug abort the
 * dialog with a warning and an empty result. How the dialog was closed is recorded as well, partly
 * from the sender of the signal being handled.
 */
#include "EntityPluggingDialog.h"
#include "ui_EntityPluggingDialog.h"

#include "EntityPluggingWidget.h"

#include <libvsrclient/entity/Entity.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace Cpn
{

EntityPluggingDialog::EntityPluggingDialog(VsrClient::Entity* entity, const QMap<qlonglong, QString>& wireColours,
                                           const QPixmap& screenshot, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::EntityPluggingDialog)
    , m_entity(entity)
{
    m_ui->setupUi(this);
    const QMap<int, QString> plugLabels = entity ? entity->availablePlugLabels() : QMap<int, QString>();
    m_ui->screenshotLabel->setPixmap(screenshot);

    auto* container = new QWidget(this);
    auto* rowsLayout = new QVBoxLayout(container);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (auto it = wireColours.cbegin(); it != wireColours.cend(); ++it, ++index) {
        auto* row = new EntityPluggingWidget(plugLabels, it.key(), it.value());
        // The first wire proposes the first free plug, the second the second
        // one, and every further wire the last one.
        row->setPlugIndex(qMin(index, plugLabels.size() - 1));
        rowsLayout->addWidget(row);
        m_rows.insert(it.key(), row);
    }

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scrollArea->setWidget(container);
    scrollArea->setMinimumWidth(container->width() + 20);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Goes in before the layout's last item, which therefore stays below the rows.
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->count() - 1, scrollArea);

    adjustSize();
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &EntityPluggingDialog::_onAcceptedSlot);
}

EntityPluggingDialog::~EntityPluggingDialog()
{
    delete m_ui;
}

QMap<qlonglong, Vsr::Plug> EntityPluggingDialog::selectedPlugs() const
{
    return m_selectedPlugs;
}

bool EntityPluggingDialog::closedByButtonBox() const
{
    return m_closedByButtonBox;
}

EntityPluggingWidget* EntityPluggingDialog::row(qlonglong wireId) const
{
    return m_rows.value(wireId, nullptr);
}

void EntityPluggingDialog::_onAcceptedSlot()
{
    m_selectedPlugs.clear();
    m_closedByButtonBox = true;
    QSet<int> chosen;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        EntityPluggingWidget* row = it.value();
        if (!row->isChecked())
            continue;
        const int plug = row->selectedPlug();
        if (chosen.contains(plug)) {
            QMessageBox::warning(this, tr("Error"), tr("Something is wrong with your configuration, operation aborted"),
                                 QMessageBox::Ok);
            // Rows visited before the clash are stored already; they are dropped so that a
            // rejected dialog reports no partial choice.
            m_selectedPlugs.clear();
            reject();
            return;
        }
        chosen.insert(plug);
        const QMap<int, Vsr::Plug> plugs = m_entity ? m_entity->plugs() : QMap<int, Vsr::Plug>();
        // A plug number that the entity does not list gives a default Vsr::Plug; the wire still
        // gets its entry.
        m_selectedPlugs.insert(it.key(), plugs.value(plug, Vsr::Plug()));
    }
    accept();
}

void EntityPluggingDialog::reject()
{
    // sender() is set only while a signal is being delivered to this dialog, so a direct call from
    // outside a slot leaves the flag as it is.
    QObject* origin = sender();
    if (origin && (origin == this || origin == m_ui->buttonBox))
        m_closedByButtonBox = true;
    QDialog::reject();
}

} // namespace Cpn
