/*
 * Builds the settings dialog from three pages that load from one store when it opens and save to
 * it on Ok. A page, its selector button and its place in the stacked widget share one index, which
 * lets a button select its page and lets a failed validation lead the user to the page at fault.
 * Saving goes page by page, so a pass may stop half way; the dialog then compares the store before
 * and after and keeps the old values, which reject() writes back and a complete pass forgets.
 */
#include "ApplicationSettingsDialog.h"

#include "ApplicationSettingsInterfacePage.h"
#include "DialogButtonListWidget.h"
#include "EntitiesSettingsPage.h"
#include "GlobalSettingsWidget.h"
#include "TopologyFormatSettingsWidget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>

namespace Cpn {

namespace {

// The caller owns the returned object and has to delete it, which also writes pending changes out.
// The codec is set before any key is read or written.
QSettings *openSettings()
{
    auto *settings = new QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings->setIniCodec("UTF-8");
    return settings;
}

// allKeys() gives full names with their groups, such as "password/length", so the contents can be
// compared and restored without opening a group.
QHash<QString, QVariant> storeContents(QSettings *settings)
{
    QHash<QString, QVariant> contents;
    const QStringList keys = settings->allKeys();
    for (const QString &key : keys)
        contents.insert(key, settings->value(key));
    return contents;
}

} // namespace

ApplicationSettingsDialog::ApplicationSettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ApplicationSettingsDialog"));
    resize(400, 400);
    setProperty("class", QStringLiteral("dialog"));
    setWindowTitle(QCoreApplication::translate("ApplicationSettingsDialog", "Application settings"));

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, -1, -1);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    QSizePolicy stackPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    stackPolicy.setHorizontalStretch(1);
    m_stackedWidget->setSizePolicy(stackPolicy);
    m_gridLayout->addWidget(m_stackedWidget, 1, 1);

    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_gridLayout->addWidget(m_buttonBox, 2, 1);

    m_listWidget = new DialogButtonListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_listWidget->setMinimumSize(125, 0);
    m_gridLayout->addWidget(m_listWidget, 1, 0, 2, 1);

    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_stackedWidget->setCurrentIndex(-1);
    // Connects on_buttonBox_accepted() by the object name "buttonBox", so the box must exist by
    // now, and renaming it or the slot would leave Ok without effect.
    QMetaObject::connectSlotsByName(this);

    QSettings *settings = openSettings();
    addPage(new GlobalSettingsWidget(this), settings);
    addPage(new TopologyFormatSettingsWidget(this), settings);
    addPage(new EntitiesSettingsPage(this), settings);

    m_buttonBox->button(QDialogButtonBox::Ok)->setProperty("class", QStringLiteral("btn--primary"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setProperty("class", QStringLiteral("btn--secondary"));
    // A "class" property set later does not restyle a widget by itself; setting the style sheet
    // makes the box's buttons evaluate their rules again.
    m_buttonBox->setStyleSheet(qApp->styleSheet());

    connect(m_listWidget, &DialogButtonListWidget::currentButtonChanged, m_stackedWidget, &QStackedWidget::setCurrentIndex);
    // Pages have the store only while load() runs and must not keep the pointer.
    delete settings;
}

ApplicationSettingsDialog::~ApplicationSettingsDialog()
{
    // Deleting a page also takes it out of its parent widget, so the child cleanup that follows
    // does not meet it again.
    for (const auto &entry : qAsConst(m_pages))
        delete entry.second;
}

QList<ApplicationSettingsInterfacePage *> ApplicationSettingsDialog::pages() const
{
    QList<ApplicationSettingsInterfacePage *> result;
    for (const auto &entry : m_pages)
        result << entry.second;
    return result;
}

// The same position in m_pages, the stacked widget and the button list is what ties the three
// together: each page must be added to all of them, in the same order.
void ApplicationSettingsDialog::addPage(ApplicationSettingsInterfacePage *page, QSettings *settings)
{
    QToolButton *button = page->createButton();
    m_pages.append(qMakePair(button, page));
    page->load(settings);
    m_stackedWidget->addWidget(page);
    m_listWidget->addButton(button);
}

void ApplicationSettingsDialog::on_buttonBox_accepted()
{
    QScopedPointer<QSettings> settings(openSettings());
    // Taken before the first save, since the pages write straight to the store and their changes
    // can be told only by comparison.
    const QHash<QString, QVariant> before = storeContents(settings.data());
    for (int i = 0; i < m_pages.size(); ++i) {
        ApplicationSettingsInterfacePage *page = m_pages.at(i).second;
        if (!page->validate()) {
            // The pages before this one are saved; Cancel must undo them.
            rememberChanges(before, settings.data());
            m_listWidget->setCurrentButton(i);
            return;
        }
        page->save(settings.data());
    }
    m_earlierValues.clear();
    m_earlierAbsent.clear();
    accept();
}

// The first remembered state wins over later ones. If a stopped pass changes "password/length"
// from 10 to 12 and a second one from 12 to 14, the key is skipped the second time and Cancel
// restores 10.
void ApplicationSettingsDialog::rememberChanges(const QHash<QString, QVariant> &before, QSettings *settings)
{
    const QHash<QString, QVariant> after = storeContents(settings);
    QSet<QString> keys = QSet<QString>(after.keyBegin(), after.keyEnd());
    keys.unite(QSet<QString>(before.keyBegin(), before.keyEnd()));
    for (const QString &key : qAsConst(keys)) {
        if (m_earlierValues.contains(key) || m_earlierAbsent.contains(key))
            continue;
        const bool was = before.contains(key);
        // Unchanged means absent both times, or present both times with equal values. A key that a
        // page removed counts as a change, which is why the keys of both snapshots are united.
        if (was == after.contains(key) && (!was || before.value(key) == after.value(key)))
            continue;
        if (was)
            m_earlierValues.insert(key, before.value(key));
        else
            m_earlierAbsent.insert(key);
    }
}

// Escape and the window's close button end here as well as Cancel. Keys that a stopped pass
// created are removed rather than set to a default, so they read as absent again.
void ApplicationSettingsDialog::reject()
{
    if (!m_earlierValues.isEmpty() || !m_earlierAbsent.isEmpty()) {
        QScopedPointer<QSettings> settings(openSettings());
        for (auto it = m_earlierValues.cbegin(); it != m_earlierValues.cend(); ++it)
            settings->setValue(it.key(), it.value());
        for (const QString &key : qAsConst(m_earlierAbsent))
            settings->remove(key);
        m_earlierValues.clear();
        m_earlierAbsent.clear();
    }
    QDialog::reject();
}

} // namespace Cpn
