/*
 * Builds a form in which each link property has one row with two spin boxes, left to right first,
 * and its unit. addDirectionRow() creates such a row from two getter and setter pairs, fills the
 * boxes and registers one write per unlocked box, to run when the page is validated. The two end
 * names are shown for information only.
 */
#include "WirePage.h"

#include <libvsrclient/WireEntry.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace Cpn
{

WirePage::WirePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                   bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    auto* wire = qobject_cast<VsrClient::WireEntry*>(entry);
    if (!wire)
        return;
    using Wire = VsrClient::WireEntry;

    // Three cells, like the rows below: one heading per direction and an empty label above the
    // units.
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("%1→%2").arg(tr("L"), tr("R")), this));
    header->addWidget(new QLabel(QStringLiteral("%1→%2").arg(tr("R"), tr("L")), this));
    header->addWidget(new QLabel(this));
    formLayout()->addRow(QString(), header);

    addDirectionRow(tr("Delay"), member(wire, &Wire::delayForward), member(wire, &Wire::setDelayForward),
                    member(wire, &Wire::delayBackward), member(wire, &Wire::setDelayBackward), tr("ms"), 999);
    addDirectionRow(tr("Loss"), member(wire, &Wire::lossForward), member(wire, &Wire::setLossForward),
                    member(wire, &Wire::lossBackward), member(wire, &Wire::setLossBackward), tr("%"), 100);
    addDirectionRow(tr("Dup"), member(wire, &Wire::duplicationForward), member(wire, &Wire::setDuplicationForward),
                    member(wire, &Wire::duplicationBackward), member(wire, &Wire::setDuplicationBackward), tr("%"),
                    99);
    addDirectionRow(tr("Bandwidth"), member(wire, &Wire::bandwidthForward), member(wire, &Wire::setBandwidthForward),
                    member(wire, &Wire::bandwidthBackward), member(wire, &Wire::setBandwidthBackward), tr("kB/s"),
                    1000000);
    addDirectionRow(tr("MTU"), member(wire, &Wire::mtuForward), member(wire, &Wire::setMtuForward),
                    member(wire, &Wire::mtuBackward), member(wire, &Wire::setMtuBackward), tr("bytes"), 1500);

    addInfoRow(tr("L (left)"), wire->fromEndName());
    addInfoRow(tr("R (right)"), wire->toEndName());
}

WirePage::~WirePage() = default;

void WirePage::addDirectionRow(const QString& label, IntGetter leftToRight, IntSetter setLeftToRight,
                               IntGetter rightToLeft, IntSetter setRightToLeft, const QString& unit, int maximum)
{
    auto* row = new QHBoxLayout;
    auto* rowLabel = new QLabel(label, this);
    // The flag keeps the row open to editing on a defined wire; other reasons for a lock are left
    // to isLocked().
    const bool locked = isLocked(FieldFlag::EditableWhenDefined);
    for (const auto& direction : {qMakePair(leftToRight, setLeftToRight), qMakePair(rightToLeft, setRightToLeft)}) {
        auto* box = new QSpinBox(this);
        // Set before the value, because a spin box clamps to its range and its default maximum is
        // 99: a delay of 250 ms would otherwise show as 99.
        box->setMaximum(maximum);
        setSpinBoxValue(box, direction.first(), rowLabel);
        row->addWidget(box);
        if (locked) {
            lockEditor(box);
            continue;
        }
        // Copied for the lambda, which outlives the loop and its temporary pairs.
        const IntSetter setter = direction.second;
        // The directions are written separately: a box that fails its check skips only its own
        // setter. Both report on the shared row label.
        onValidated(box, [this, box, setter, rowLabel] {
            if (checkSpinBoxValue(box, rowLabel))
                handleResult(setter(box->value()), rowLabel);
        });
    }
    row->addWidget(new QLabel(unit, this));
    rowLabel->setBuddy(row->itemAt(0)->widget());
    formLayout()->addRow(rowLabel, row);
}

} // namespace Cpn
