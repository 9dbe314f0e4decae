/*
 * Builds a row of exclusive mode buttons and, below it, a sub-layout that changeSubPage() empties
 * and refills when a button is clicked. Both work on m_clock, a copy of the domain's clock read
 * once in the constructor. Its offset field has two meanings: signed seconds in offset mode,
 * seconds since the epoch in manual mode. On validation the constructor's handler stores the
 * chosen mode; UTC and local time are written right there, the other two modes by the handlers
 * that changeSubPage() registers with their editors.
 */
#include "TimePage.h"

#include <libvsrclient/DomainEntry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <climits>
#include <cstdlib>

namespace Cpn
{

namespace
{

// The 64-bit type matters where the spin box value is multiplied by it: 30000 days are 2592000000
// seconds, more than a 32-bit int holds.
const qint64 SecondsPerDay = 86400;

} // namespace

TimePage::TimePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                   bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_subPageLayout(new QVBoxLayout)
{
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (domain)
        m_clock = domain->clock();
    const bool locked = isLocked(0);

    auto* modeRow = new QHBoxLayout;
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    const QStringList modes = {tr("UTC"), tr("Local time"), tr("Offset"), tr("Manual")};
    // The button id doubles as the clock mode, so the order of the labels must match the values of
    // Vsr::ClockMode.
    for (int id = 0; id < modes.size(); ++id) {
        auto* button = new QRadioButton(modes.at(id), this);
        button->setEnabled(!locked);
        m_modeGroup->addButton(button, id);
        modeRow->addWidget(button);
        // A stored mode without a button leaves the group unchecked, and checkedId() then returns
        // -1.
        if (id == static_cast<int>(m_clock.mode))
            button->setChecked(true);
    }
    formLayout()->addRow(modeRow);

    // Runs before the handlers of the mode's rows.
    if (domain && !locked) {
        onValidated([this, domain] {
            const int mode = m_modeGroup->checkedId();
            // Without a mode (a stored one this page does not know) nothing
            // is written.
            if (mode < Vsr::UTC || mode > Vsr::MANUAL)
                return;
            // The row handlers send the whole of m_clock, so the new mode has to be in it before
            // they run.
            m_clock.mode = static_cast<Vsr::ClockMode>(mode);
            if (mode == Vsr::UTC || mode == Vsr::LOCALTIME) {
                // Clears an offset or date left over from another mode, which would otherwise be
                // stored along with this one.
                m_clock.offset = 0;
                handleResult(domain->setClock(m_clock), nullptr);
            }
        });
    }

    m_explanationLabel = new QLabel(
        tr("<p>A domain stores the time in a virtualized hardware clock. This clock is set when the domain starts so "
           "that it can keep track of time. By default, GNU/Linux treats this time value in UTC time while Windows "
           "treats it as local time.<br />This setting is useful to have Windows domains display the correct time and "
           "date instead of having the UTC to local time offset.<br /></p><p>The safe choice is therefore as "
           "follows:<ul><li>For GNU/Linux systems, use the UTC time</li><li>For Windows systems, use the local time "
           "option</li></ul></p>"),
        this);
    // idClicked reports clicks by the user, not setChecked(), so the rows for the stored mode need
    // the direct call below.
    connect(m_modeGroup, &QButtonGroup::idClicked, this, &TimePage::changeSubPage);

    // The explanation label must exist by now, because changeSubPage() shows or hides it. An
    // unknown mode matches no branch there and leaves the sub-layout empty.
    changeSubPage(m_clock.mode);
    formLayout()->addRow(m_subPageLayout);
    m_explanationLabel->setWordWrap(true);
    formLayout()->addRow(m_explanationLabel);
}

TimePage::~TimePage() = default;

void TimePage::changeSubPage(int newType)
{
    clearLayout(m_subPageLayout);
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(item());
    const bool locked = isLocked(0);

    if (newType == Vsr::UTC || newType == Vsr::LOCALTIME) {
        m_explanationLabel->show();
        return;
    }
    if (newType == Vsr::OFFSET) {
        m_explanationLabel->hide();
        // The rows show the size of the offset and the check box its sign: -90061 becomes 1 day,
        // 01:01:01 and a checked box.
        const qint64 seconds = std::llabs(static_cast<long long>(m_clock.offset));
        FieldFlags daysFlags = 0;
        const FieldRow<QSpinBox> days = createSpinBoxRow(tr("Days"), daysFlags, m_subPageLayout);
        // More days than the box holds are shown refused, not cut to 99.
        setSpinBoxValue(days.editor, static_cast<int>(qMin<qint64>(seconds / SecondsPerDay, INT_MAX)), days.label);

        auto* hoursRow = new QHBoxLayout;
        auto* hoursLabel = new QLabel(tr("Hours"), this);
        auto* hours = new QTimeEdit(this);
        // The editor holds a duration, not a time of day, so no time zone or daylight saving rule
        // may shift it.
        hours->setTimeSpec(Qt::UTC);
        hours->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        // The remainder lies between 0 and 86399, so it fits an int and never wraps past midnight.
        hours->setTime(QTime(0, 0).addSecs(static_cast<int>(seconds % SecondsPerDay)));
        hours->setReadOnly(locked);
        hoursLabel->setBuddy(hours);
        hoursRow->addWidget(hoursLabel);
        hoursRow->addWidget(hours);
        m_subPageLayout->addLayout(hoursRow);

        FieldFlags negativeFlags = 0;
        const FieldRow<QCheckBox> negative = createCheckBoxRow(tr("Negative offset"), negativeFlags, m_subPageLayout);
        negative.editor->setProperty("class", QStringLiteral("checkbox checkbox--darken"));
        negative.editor->setChecked(m_clock.offset < 0);

        if (domain && !locked) {
            QSpinBox* daysBox = days.editor;
            QLabel* daysLabel = days.label;
            QCheckBox* negativeBox = negative.editor;
            QLabel* negativeLabel = negative.label;
            // The lambda keeps raw pointers to widgets of this mode's rows, so it is registered
            // with the day box and not for the whole page.
            onValidated(daysBox, [this, domain, daysBox, daysLabel, hours, negativeBox, negativeLabel] {
                if (!checkSpinBoxValue(daysBox, daysLabel))
                    return;
                // Reverses the split above: 1 day and 01:01:01 give 86400 + 3661 = 90061, negated
                // if the box is checked. A checked box with a zero offset still yields 0 and comes
                // back unchecked.
                qint64 offset = daysBox->value() * SecondsPerDay + QTime(0, 0).secsTo(hours->time());
                if (negativeBox->isChecked())
                    offset = -offset;
                m_clock.offset = offset;
                handleResult(domain->setClock(m_clock), negativeLabel);
                // The offset is always written back.
                if (validationState() == 2)
                    setValidationState(0);
            });
        }
        return;
    }
    if (newType == Vsr::MANUAL) {
        m_explanationLabel->hide();
        auto* dateRow = new QHBoxLayout;
        auto* dateLabel = new QLabel(tr("Date"), this);
        auto* date = new QDateTimeEdit(this);
        date->setCalendarPopup(true);
        // Here the offset is an absolute time, so 0 shows the start of 1970 in UTC, converted to
        // the user's time zone.
        date->setDateTime(QDateTime::fromSecsSinceEpoch(m_clock.offset, Qt::LocalTime));
        date->setReadOnly(locked);
        dateLabel->setBuddy(date);
        dateRow->addWidget(dateLabel);
        dateRow->addWidget(date);
        m_subPageLayout->addLayout(dateRow);
        if (domain && !locked) {
            onValidated(date, [this, domain, date, dateLabel] {
                m_clock.offset = date->dateTime().toSecsSinceEpoch();
                handleResult(domain->setClock(m_clock), dateLabel);
                if (validationState() == 2)
                    setValidationState(0);
            });
        }
    }
}

} // namespace Cpn
