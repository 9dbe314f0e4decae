/*
 * Builds the whole box in the constructor as a one-column grid: picture on row 0, description on
 * row 1, a stretching gap on row 2, rights notice on row 3. The labels are children of the dialog,
 * which deletes them.
 */
#include "AboutDialog.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Cpn {

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("AboutDialog", "About"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    verticalLayout->addLayout(gridLayout);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(m_logo, 0, 0);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setMargin(2);
    gridLayout->addWidget(m_description, 1, 0);

    // Takes up the spare height, so the rights notice stays at the bottom when the dialog is
    // enlarged.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    m_rights = new QLabel(this);
    m_rights->setOpenExternalLinks(true);
    m_rights->setText(QCoreApplication::translate(
        "AboutDialog",
        "<p>\302\251 <a href=\"https://www.ostrelle.com\">OSTRELLE</a>. All rights reserved.</p>"));
    gridLayout->addWidget(m_rights, 3, 0);

    QMetaObject::connectSlotsByName(this);

    // Scaling by height keeps the proportions: a 200x100 picture becomes 100x50.
    m_logo->setPixmap(pixmapFromResource(GRAPHIC_LOGO_FULL).scaledToHeight(50, Qt::SmoothTransformation));
    m_description->setOpenExternalLinks(true);
    // Both values go in with one arg() call, which fills every %1 and does not search the inserted
    // text for further markers. The translation context is QObject here, not AboutDialog as for
    // the other texts.
    m_description->setText(
        QObject::tr("<h2>%1 %2</h2>"
                    "<p>%1 is the graphical interface of the veslora platform.</p>"
                    "<p>This software is part of the veslora platform framework, whose licence you have accepted.<br/>"
                    "Any partial reproduction or distribution of it is forbidden.</p>"
                    "<p><a href=\"https://www.ostrelle.com/caprona/third-party-licenses\">Third party licenses</a></p>")
            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
}

AboutDialog::~AboutDialog() = default;

} // namespace Cpn
