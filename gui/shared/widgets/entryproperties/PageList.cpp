/*
 * Turns the section table into a column of headers and checkable buttons. m_buttons and
 * m_pageClasses grow in step, so one index links a button to its page class, and pageClass()
 * relies on that. A click is passed on as pageRequested; showing the page is left to the receiver.
 */
#include "PageList.h"

#include "ResourceCache.h"

#include <libvsrclient/Entry.h>

#include <QLabel>
#include <QMetaClassInfo>
#include <QToolButton>
#include <QVBoxLayout>

namespace Cpn
{

namespace
{

QString rowClass(int row)
{
    return row % 2 ? QStringLiteral("odd__background") : QStringLiteral("even__background");
}

} // namespace

PageList::PageList(const QList<PropertyPageFactory::Section>& sections, VsrClient::Entry* entry, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::MinimumExpanding);

    int row = 0;
    for (const PropertyPageFactory::Section& section : sections) {
        auto* header = new QLabel(section.title, this);
        header->setProperty("class", QStringLiteral("odd__background section__header"));
        m_layout->addWidget(header);
        // Striping restarts under each header, so the first button of a section is even.
        row = 0;
        for (const QMetaObject* pageClass : section.pages) {
            // A skipped page does not advance row, so the visible stripes keep alternating.
            if (!PropertyPageFactory::isPageListed(pageClass, entry))
                continue;
            auto* button = new QToolButton(this);
            button->setCheckable(true);
            button->setProperty("class", rowClass(row));
            button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
            button->setText(PropertyPageFactory::pageTitle(QString::fromLatin1(pageClass->className())));
            // The class information may be absent; the button then shows its text without an icon.
            const int icon = pageClass->indexOfClassInfo("icon");
            if (icon >= 0)
                button->setIcon(iconFromResource(QString::fromUtf8(pageClass->classInfo(icon).value())));
            button->setIconSize(QSize(16, 16));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QToolButton::clicked, this,
                    [this, pageClass, button] { Q_EMIT pageRequested(pageClass, button); });
            m_buttons << button;
            m_pageClasses << pageClass;
            m_layout->addWidget(button);
            ++row;
        }
    }
    // The filler takes up the spare height and continues the last section's stripes: after three
    // buttons row is 3, which makes it odd.
    auto* filler = new QWidget(this);
    filler->setProperty("class", rowClass(row));
    filler->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_layout->addWidget(filler);

    // Checking a button from code does not emit clicked, so no pageRequested goes out for this
    // first page.
    if (!m_buttons.isEmpty())
        m_buttons.first()->setChecked(true);
}

PageList::~PageList() = default;

QList<QToolButton*> PageList::buttons() const
{
    return m_buttons;
}

const QMetaObject* PageList::pageClass(QToolButton* button) const
{
    const int index = m_buttons.indexOf(button);
    return index < 0 ? nullptr : m_pageClasses.at(index);
}

} // namespace Cpn
