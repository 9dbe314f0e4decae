/*
 * Lets the user pick a graphic and a size for an entry and passes the outcome on as copies. The
 * list view shows a GraphicModel through a filter proxy, so rows are mapped between the two
 * whenever a key is selected or read. Apply and Reset change the dialog's own entry and then emit
 * a clone of it. Uploads and deletions go to the resource manager, and the list changes only when
 * the manager announces them. Rights are asked for asynchronously, so callbacks hold a guarded
 * pointer in case the dialog has gone.
 */
#include "GraphicSelectorDialog.h"
#include "ui_GraphicSelectorDialog.h"

#include "GraphicModel.h"

#include <CapronaSession.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/ResourceManager.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Cpn
{

namespace
{

constexpr int DefaultSize = 128;
const QString ManageRight = QStringLiteral("customresources.manage");

} // namespace

GraphicSelectorDialog::GraphicSelectorDialog(VsrClient::EntityEntry* entry, QWidget* parent)
    : QDialog(parent), form(new Ui::GraphicSelectorDialog), entry(entry), resources(nullptr), graphicModel(nullptr),
      filterModel(new QSortFilterProxyModel)
{
    // Also connects the on_<object>_<signal> slots by name, so renaming a widget in the form or
    // such a slot breaks the link without a compile error.
    form->setupUi(this);
    CapronaSession* session = CapronaSession::instance();
    resources = session ? session->resourceManager() : nullptr;

    const QString key = entry->graphic();
    form->currentGraphicLabel->setText(tr("Current graphic: %1").arg(key.isEmpty() ? tr("Default") : key));
    // A size of 0 stands for none set. Replacing it here also keeps the division for the current
    // ratio below from having a zero divisor.
    if (entry->graphicWidth() == 0)
        entry->setGraphicWidth(DefaultSize);
    if (entry->graphicHeight() == 0)
        entry->setGraphicHeight(DefaultSize);

    // A custom graphic whose picture has no height gives no ratio to keep.
    const double reference = key.isEmpty() ? 1.0 : naturalRatio(key);
    const double current = double(entry->graphicWidth()) / double(entry->graphicHeight());
    // The exact comparison works for true multiples: a 600 by 400 picture drawn at 300 by 200
    // gives 1.5 on both sides. A rounded size such as 100 by 66 gives about 1.515 and leaves the
    // box clear.
    form->keepRatioCheckBox->setChecked(reference > 0 && reference == current);
    form->currentSizeLabel->setText(
        tr("Current size: %1 by %2 px").arg(entry->graphicWidth()).arg(entry->graphicHeight()));

    // Granted or not, the answer comes later; until then nothing is added.
    form->browsePushButton->setEnabled(false);
    QPointer<GraphicSelectorDialog> self(this);
    testManageRight([self](bool granted) {
        if (self)
            self->form->browsePushButton->setEnabled(granted);
    });
    form->browsePushButton->setIcon(iconFromResource(ICON_OPEN_FILE_14));
    form->deletePushButton->setIcon(iconFromResource(ICON_TRASH_14));

    graphicModel = new GraphicModel(resources, this);
    filterModel->setDynamicSortFilter(true);
    filterModel->setFilterKeyColumn(0);
    filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    filterModel->setSourceModel(graphicModel);
    form->listView->setModel(filterModel);

    // Done before the signals are connected, so that setting the width does not recompute the
    // height and the stored size shows unchanged. For the same reason _selectionChangedSlot() has
    // to be called by hand.
    if (!key.isEmpty()) {
        selectRow(graphicModel->rowOf(key));
        form->widthSpinBox->setValue(entry->graphicWidth());
        form->heightSpinBox->setValue(entry->graphicHeight());
        _selectionChangedSlot();
    }
    form->listView->setFocus();

    // The view gets a new selection model from setModel(), so this connection has to come after
    // that call.
    connect(form->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GraphicSelectorDialog::_selectionChangedSlot);
    connect(form->heightSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &GraphicSelectorDialog::heightSpinBox_valueChangedSlot);
    connect(form->widthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &GraphicSelectorDialog::widthSpinBox_valueChangedSlot);
    // Connected after setSourceModel(), so the proxy handles an insertion first and can already
    // map the new row when _graphicsInserted() selects it.
    connect(graphicModel, &QAbstractItemModel::rowsInserted, this, &GraphicSelectorDialog::_graphicsInserted);
}

// These three have no QObject parent to delete them. graphicModel is a child of the dialog and is
// deleted later, by the base class.
GraphicSelectorDialog::~GraphicSelectorDialog()
{
    delete entry;
    delete form;
    delete filterModel;
}

void GraphicSelectorDialog::testManageRight(std::function<void(bool)> done)
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::ACLManager* acl = session ? session->aclManager() : nullptr;
    const Korrin::UserPtr user = session ? session->currentUser() : Korrin::UserPtr();
    // Without a session, a manager or a user the refusal is given at once, so done may run before
    // this call returns.
    if (!acl || !user) {
        done(false);
        return;
    }
    // An unanswered request counts as a refusal. The dialog is passed along as the request's
    // context object.
    acl->testRightForObject(user, user, ManageRight, this,
                            [done](bool answered, bool granted) { done(answered && granted); });
}

QString GraphicSelectorDialog::selectedKey() const
{
    const QModelIndex current = form->listView->currentIndex();
    if (!current.isValid())
        return QString();
    // The view's index belongs to the proxy: with a filter set, its row 0 may be row 7 of
    // graphicModel, hence the mapping.
    return graphicModel->data(filterModel->mapToSource(current), Qt::DisplayRole).toString();
}

QSize GraphicSelectorDialog::naturalSize(const QString& key) const
{
    return resources && !key.isEmpty() ? resources->resourceSize(key) : QSize(0, 0);
}

double GraphicSelectorDialog::naturalRatio(const QString& key) const
{
    // A height of 0 gives 0.0 instead of a division by zero, and callers take that as no ratio to
    // keep.
    const QSize size = naturalSize(key);
    return size.height() > 0 ? double(size.width()) / double(size.height()) : 0.0;
}

void GraphicSelectorDialog::selectRow(int row)
{
    if (row < 0)
        return;
    const QModelIndex index = filterModel->mapFromSource(graphicModel->index(row, 0));
    // A row hidden by the filter has no proxy index, so the current selection then stays as it is.
    if (index.isValid())
        form->listView->setCurrentIndex(index);
}

void GraphicSelectorDialog::_selectionChangedSlot()
{
    QPointer<GraphicSelectorDialog> self(this);
    testManageRight([self](bool granted) {
        // The selection is read when the answer arrives, not when it was asked for, so a late
        // answer still fits what is selected then. A refusal leaves the button as it was.
        if (self && granted)
            self->form->deletePushButton->setEnabled(self->form->listView->selectionModel()->hasSelection());
    });
    if (form->listView->selectionModel() && form->listView->selectionModel()->hasSelection()) {
        const QString key = selectedKey();
        const QSize size = naturalSize(key);
        form->nameLabel->setText(form->nameLabel->fontMetrics().elidedText(key, Qt::ElideRight, 190));
        form->sizeLabel->setText(tr("Original size: %1 by %2 px").arg(size.width()).arg(size.height()));
    } else {
        form->nameLabel->clear();
        form->sizeLabel->setText(tr("Original size:"));
    }
}

void GraphicSelectorDialog::on_checkBox_stateChanged(int)
{
    const bool custom = form->checkBox->isChecked();
    form->widthSpinBox->setEnabled(custom);
    form->heightSpinBox->setEnabled(custom);
}

void GraphicSelectorDialog::widthSpinBox_valueChangedSlot(int width)
{
    if (!form->keepRatioCheckBox->isChecked())
        return;
    const bool selected = form->listView->selectionModel()->hasSelection();
    // With nothing selected the square default graphic sets the ratio, 1.0.
    const double ratio = selected ? naturalRatio(selectedKey()) : 1.0;
    if (ratio <= 0)
        return;
    // Blocked, or the new height would compute the width again and rounding could change what the
    // user typed: at ratio 1.5 a width of 100 gives 66, which would turn the width into 99.
    const QSignalBlocker blocker(form->heightSpinBox);
    form->heightSpinBox->setValue(int(width / ratio));
}

void GraphicSelectorDialog::heightSpinBox_valueChangedSlot(int height)
{
    if (!form->keepRatioCheckBox->isChecked())
        return;
    const bool selected = form->listView->selectionModel()->hasSelection();
    const double ratio = selected ? naturalRatio(selectedKey()) : 1.0;
    if (ratio <= 0)
        return;
    const QSignalBlocker blocker(form->widthSpinBox);
    // The inverse of the width's rule, also cut to whole pixels: at ratio 1.5 a height of 75 gives
    // 112.
    form->widthSpinBox->setValue(int(height * ratio));
}

void GraphicSelectorDialog::emitCopy()
{
    // The receiver owns the clone and the dialog keeps its entry, so Apply can be used repeatedly,
    // each time with a fresh copy.
    emit entryUpdated(static_cast<VsrClient::EntityEntry*>(entry->clone(nullptr)));
}

void GraphicSelectorDialog::refreshLabels()
{
    const QString key = entry->graphic();
    const QString shown = key.isEmpty()
                              ? QStringLiteral("Default")
                              : form->currentGraphicLabel->fontMetrics().elidedText(key, Qt::ElideRight, 128);
    form->currentGraphicLabel->setText(tr("Current graphic: %1").arg(shown));
    form->currentSizeLabel->setText(
        tr("Current size: %1 by %2 px").arg(entry->graphicWidth()).arg(entry->graphicHeight()));
}

void GraphicSelectorDialog::on_buttonBox_clicked(QAbstractButton* button)
{
    const QString key = selectedKey();
    const QSize natural = naturalSize(key);
    switch (form->buttonBox->buttonRole(button)) {
    // An empty key selects the default graphic. Reset emits a copy even if nothing changed and
    // closes the dialog, while Apply leaves it open.
    case QDialogButtonBox::ResetRole:
        entry->setGraphic(QString());
        entry->setGraphicHeight(DefaultSize);
        entry->setGraphicWidth(DefaultSize);
        emitCopy();
        accept();
        refreshLabels();
        break;
    case QDialogButtonBox::ApplyRole: {
        const bool custom = form->checkBox->isChecked();
        const bool sameKey = key == entry->graphic();
        // The spin boxes count only while the custom size box is checked; otherwise the picture's
        // own size is taken.
        const int width = custom ? form->widthSpinBox->value() : natural.width();
        const int height = custom ? form->heightSpinBox->value() : natural.height();
        // Applying the same graphic at the same size changes nothing and emits no copy.
        if (!(sameKey && width == entry->graphicWidth() && height == entry->graphicHeight())) {
            entry->setGraphic(key);
            entry->setGraphicHeight(height);
            entry->setGraphicWidth(width);
            emitCopy();
        }
        refreshLabels();
        break;
    }
    default:
        break;
    }
}

void GraphicSelectorDialog::on_browsePushButton_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                                      QStringLiteral("Images (*.svg *.png *.jpg *.jpeg)"));
    if (path.isEmpty() || !resources)
        return;
    // Stored before the upload starts, so that _graphicsInserted() can recognise the new row by
    // its file name: "/tmp/router.png" gives "router.png". A graphic already listed under that
    // name is selected right away.
    pendingUpload = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    selectRow(graphicModel->rowOf(pendingUpload));
    // The upload may end after the dialog: its message then has no parent.
    QPointer<GraphicSelectorDialog> self(this);
    const QString key = resources->uploadResource(path, [self, path](bool started) {
        if (!started)
            QMessageBox::critical(self.data(), tr("Error"), tr("Unable to get file transfer proxy for file %1").arg(path),
                                  QMessageBox::Ok);
    });
    // A null key is reported here at once, whereas a transfer that cannot start is reported by the
    // callback above.
    if (key.isNull())
        QMessageBox::information(this, tr("Error"), tr("File format not recognized"), QMessageBox::Ok);
}

void GraphicSelectorDialog::on_deletePushButton_clicked()
{
    const QString key = selectedKey();
    if (key.isEmpty() || !resources)
        return;
    // Every entry drawn with the graphic loses it: ask first.
    if (QMessageBox::question(this, tr("Confirmation required"),
                              tr("Do you really want to delete the graphic %1 ?").arg(key),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QPointer<GraphicSelectorDialog> self(this);
    // The row is not removed here; it goes when the manager announces the deletion to
    // GraphicModel.
    resources->deleteResource(key, [self, key](bool started) {
        if (!started)
            QMessageBox::critical(self.data(), tr("Error"), tr("Unable to delete graphic %1").arg(key), QMessageBox::Ok);
    });
}

void GraphicSelectorDialog::_graphicsInserted(QModelIndex, int, int last)
{
    // GraphicModel inserts one row at a time, so checking the last one is enough. Resources added
    // under other names leave the selection alone.
    if (graphicModel->data(graphicModel->index(last, 0), Qt::DisplayRole).toString() == pendingUpload)
        selectRow(last);
}

void GraphicSelectorDialog::on_filterLineEdit_textChanged(QString currentText)
{
    // A fixed string, so characters such as "." or "*" in the input match literally.
    filterModel->setFilterFixedString(currentText);
}

} // namespace Cpn
