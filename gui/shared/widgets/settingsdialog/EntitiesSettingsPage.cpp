/*
 * Edits two choices kept in the settings store: the default clone type, as a pair of radio
 * buttons, and whether remote displays open detached, as a check box. load() turns the stored
 * numbers into widget states and save() turns them back, so both must agree on key names, groups
 * and numbers. Nothing is written until save() runs.
 */
#include "EntitiesSettingsPage.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Cpn {

namespace {

// The text arrives here as a variable, which the translation tools cannot extract; hence each
// caller marks its literal with QT_TRANSLATE_NOOP under the same context name.
QString entitiesText(const char *text)
{
    return QCoreApplication::translate("EntitiesSettingsPage", text);
}

} // namespace

EntitiesSettingsPage::EntitiesSettingsPage(QWidget *parent)
    : ApplicationSettingsInterfacePage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EntitiesSettingsPage"));
    resize(400, 228);
    setWindowTitle(QString());

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *groupBox = new QGroupBox(entitiesText(QT_TRANSLATE_NOOP("EntitiesSettingsPage", "Entity Default Clone Type")), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Both radio buttons have the group box as parent, which makes them exclude each other without
    // a button group.
    m_fullCloneButton = new QRadioButton(entitiesText(QT_TRANSLATE_NOOP("EntitiesSettingsPage", "full clone")), groupBox);
    m_fullCloneButton->setObjectName(QStringLiteral("fullCloneButton"));
    m_linkedCloneButton = new QRadioButton(entitiesText(QT_TRANSLATE_NOOP("EntitiesSettingsPage", "linked clone")), groupBox);
    m_linkedCloneButton->setObjectName(QStringLiteral("linkedCloneButton"));
    gridLayout->addWidget(m_fullCloneButton, 0, 0);
    gridLayout->addWidget(m_linkedCloneButton, 1, 0);
    verticalLayout->addWidget(groupBox);

    auto *groupBox2 = new QGroupBox(entitiesText(QT_TRANSLATE_NOOP("EntitiesSettingsPage", "Remote Display Options")), this);
    groupBox2->setObjectName(QStringLiteral("groupBox_2"));
    auto *gridLayout2 = new QGridLayout(groupBox2);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    m_cbDetachedTab = new QCheckBox(entitiesText(QT_TRANSLATE_NOOP("EntitiesSettingsPage", "Detached Tab")), groupBox2);
    m_cbDetachedTab->setObjectName(QStringLiteral("cbDetachedTab"));
    m_cbDetachedTab->setLayoutDirection(Qt::LeftToRight);
    m_cbDetachedTab->setProperty("class", QStringLiteral("checkbox checkbox--darken"));
    gridLayout2->addWidget(m_cbDetachedTab, 0, 0);
    verticalLayout->addWidget(groupBox2);

    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

EntitiesSettingsPage::~EntitiesSettingsPage() = default;

void EntitiesSettingsPage::load(QSettings *settings)
{
    // The group must be closed before "detachedTabOption" is read, as that key lies at the top
    // level, where TopologyTabBarContent reads it too.
    settings->beginGroup(QStringLiteral("Entity"));
    const int cloneType = settings->value(QStringLiteral("DefaultCloneType"), 0).toInt();
    settings->endGroup();
    // A missing key means 0, full clone. Any other number selects linked clone, and save() then
    // stores it as 1.
    if (cloneType != 0)
        m_linkedCloneButton->setChecked(true);
    else
        m_fullCloneButton->setChecked(true);
    const int detached = settings->value(QStringLiteral("detachedTabOption"), 0).toInt();
    // The box normally has two states; a stored 1 is the partial state and needs the third one to
    // be shown and saved again as it was.
    if (detached == Qt::PartiallyChecked)
        m_cbDetachedTab->setTristate(true);
    m_cbDetachedTab->setCheckState(Qt::CheckState(detached));
}

// Each state of these widgets can be stored, so this page never stops the dialog's Ok.
bool EntitiesSettingsPage::validate()
{
    return true;
}

void EntitiesSettingsPage::save(QSettings *settings)
{
    settings->beginGroup(QStringLiteral("Entity"));
    settings->setValue(QStringLiteral("DefaultCloneType"), m_fullCloneButton->isChecked() ? 0 : 1);
    settings->endGroup();
    // Stores the check state as 0, 1 or 2, not as a boolean: a consumer has to compare with 2 to
    // find the box checked.
    settings->setValue(QStringLiteral("detachedTabOption"), int(m_cbDetachedTab->checkState()));
}

QToolButton *EntitiesSettingsPage::createButton()
{
    return createToolButton(tr("Entities"), iconFromResource(ICON_SCREEN_16));
}

} // namespace Cpn
