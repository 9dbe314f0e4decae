/*
 * Offers the kinds of entity as a grid of exclusive buttons built from one table. Each button
 * carries its type as a property, and a click on the shared Next button looks up the checked one
 * and emits its type. The constructor does all the wiring and then clicks the first button, so a
 * kind is chosen and Next is enabled from the start.
 */
#include "ButtonPage.h"

#include <AlignedToolButton.h>
#include <LibrSvgRenderer.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

namespace Cpn
{

namespace
{

struct Kind
{
    const char* graphic;
    Vsr::EntityType type;
    const char* title;
};

// The order sets the grid positions and the first choice. The titles are only marked here; the
// constructor translates them, and its context must stay the same as in these marks.
const Kind Kinds[] = {
    {":/graphics/switch.svg", Vsr::EntityTypeSwitch, QT_TRANSLATE_NOOP("Cpn::ButtonPage", "Switch")},
    {":/graphics/diode.svg", Vsr::EntityTypeDiode, QT_TRANSLATE_NOOP("Cpn::ButtonPage", "Diode")},
    {":/graphics/topologyGate.svg", Vsr::EntityTypeTopologyGate,
     QT_TRANSLATE_NOOP("Cpn::ButtonPage", "Topology Gate")},
    {":/graphics/wifiAP.svg", Vsr::EntityTypeWifiAP, QT_TRANSLATE_NOOP("Cpn::ButtonPage", "Wifi AP")},
    {":/graphics/hybridNetcard.svg", Vsr::EntityTypeHybridNetcard,
     QT_TRANSLATE_NOOP("Cpn::ButtonPage", "Hybrid Netcard")},
    {":/graphics/domain.svg", Vsr::EntityTypeDomain, QT_TRANSLATE_NOOP("Cpn::ButtonPage", "Domain")},
};

// The graphic at half its natural size.
QPixmap halfSizePicture(const QString& path)
{
    LibrSvgRenderer renderer(path);
    const QRectF viewBox = renderer.viewBox();
    QPixmap pixmap(int(viewBox.width() / 2), int(viewBox.height() / 2));
    pixmap.fill(Qt::transparent);
    // A view box less than 2 units wide or high is cut to 0 pixels, and a painter cannot work on a
    // null pixmap.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    renderer.render(&painter, viewBox, QRectF(pixmap.rect()), false);
    return pixmap;
}

} // namespace

ButtonPage::ButtonPage(QPushButton* next, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    qRegisterMetaType<Vsr::EntityType>("Vsr::EntityType");
    auto* grid = new QGridLayout;
    grid->setContentsMargins(20, 20, 20, 20);
    m_layout->addLayout(grid);

    int width = 0;
    for (const Kind& kind : Kinds) {
        auto* button = new AlignedToolButton(halfSizePicture(QString::fromLatin1(kind.graphic)),
                                             QCoreApplication::translate("Cpn::ButtonPage", kind.title), this);
        button->setCheckable(true);
        button->setProperty("entityType", QVariant::fromValue(kind.type));
        button->setProperty("class", QStringLiteral("toolbutton"));
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        // Exclusion works among buttons with the same parent, so all of them are made children of
        // this page.
        button->setAutoExclusive(true);
        // A new widget is 100 pixels wide; a longer caption widens every
        // button rather than being cut.
        width = qMax(width, qMax(button->width(), button->sizeHint().width() + 10));
        m_buttons.append(button);
    }
    // A second pass is needed because the common width is known only after every button has been
    // measured.
    for (int i = 0; i < m_buttons.size(); ++i) {
        AlignedToolButton* button = m_buttons.at(i);
        button->setFixedWidth(width);
        // Three to a row: index 4 goes to row 1, column 1.
        grid->addWidget(button, i / 3, i % 3);
        connect(button, &QAbstractButton::clicked, this, [button, next] {
            next->setEnabled(button->isChecked());
            next->setFocus(Qt::OtherFocusReason);
        });
        // click() does nothing on a disabled button, so this relies on Next having been enabled by
        // the choice of a kind.
        connect(button, &AlignedToolButton::doubleClicked, next, &QAbstractButton::click);
    }
    connect(next, &QAbstractButton::clicked, this, [this] {
        for (AlignedToolButton* button : m_buttons) {
            if (button->isChecked()) {
                emit buttonClicked(button->property("entityType").value<Vsr::EntityType>());
                return;
            }
        }
    });
    // Must follow the connections above, as the handler of this click is what enables Next.
    m_buttons.first()->click();
}

ButtonPage::~ButtonPage() = default;

const QVector<AlignedToolButton*>& ButtonPage::buttons() const
{
    return m_buttons;
}

} // namespace Cpn
