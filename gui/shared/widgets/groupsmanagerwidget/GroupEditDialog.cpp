/*
 * Splits the known users into two lists, those outside the group and those in it, and lets the
 * user move entries between them. Each list item carries its user id as data, so the displayed
 * name never serves as a key. The button and double-click slots all go through moveItem. Nothing
 * reaches the caller's group until OK passes the name checks; then the name and the ids in the
 * right-hand list are written back and the dialog accepts. The slots are connected by object name,
 * so renaming a widget or a slot alone breaks the link without a compile error.
 */
#include "GroupEditDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSpacerItem>
#include <QToolButton>

namespace Cpn
{

// The dialog's form, named for the automatic slot connections.
class GroupEditDialog::Form
{
public:
    explicit Form(QDialog* dialog)
    {
        // QT_TRANSLATE_NOOP only marks the literal for extraction, and the lookup happens here at
        // run time. Both must name the same context, or the translation is not found.
        const auto text = [](const char* source) { return QCoreApplication::translate("GroupEditDialog", source); };
        dialog->setObjectName(QStringLiteral("GroupEditDialog"));
        dialog->resize(578, 301);
        dialog->setWindowTitle(text(QT_TRANSLATE_NOOP("GroupEditDialog", "Group editor")));

        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        auto* horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        groupNameLabel = new QLabel(text(QT_TRANSLATE_NOOP("GroupEditDialog", "Group name:")), dialog);
        groupNameLabel->setObjectName(QStringLiteral("groupNameLabel"));
        groupNameLineEdit = new QLineEdit(dialog);
        groupNameLineEdit->setObjectName(QStringLiteral("groupNameLineEdit"));
        horizontalLayout->addWidget(groupNameLabel);
        horizontalLayout->addWidget(groupNameLineEdit);
        gridLayout->addLayout(horizontalLayout, 0, 0, 1, 3);

        auto* labelAvailableUsers = new QLabel(text(QT_TRANSLATE_NOOP("GroupEditDialog", "Available users:")), dialog);
        labelAvailableUsers->setObjectName(QStringLiteral("labelAvailableUsers"));
        gridLayout->addWidget(labelAvailableUsers, 3, 0);
        auto* labelUsers = new QLabel(text(QT_TRANSLATE_NOOP("GroupEditDialog", "Users:")), dialog);
        labelUsers->setObjectName(QStringLiteral("labelUsers"));
        gridLayout->addWidget(labelUsers, 3, 2);

        listAvailableUsers = list(dialog, QStringLiteral("listAvailableUsers"));
        // Spans rows 4 to 9 so that the four move buttons in column 1 stand beside the list.
        gridLayout->addWidget(listAvailableUsers, 4, 0, 6, 1);
        listUsers = list(dialog, QStringLiteral("listUsers"));
        gridLayout->addWidget(listUsers, 4, 2, 6, 1);

        addSelected = button(dialog, QStringLiteral("addSelected"), QStringLiteral(">"));
        gridLayout->addWidget(addSelected, 4, 1);
        allAll = button(dialog, QStringLiteral("allAll"), QStringLiteral(">>"));
        gridLayout->addWidget(allAll, 5, 1);
        // The stretching spacer in row 6 separates the add buttons in rows 4 and 5 from the remove
        // buttons in rows 8 and 9.
        gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 1);
        removeSelected = button(dialog, QStringLiteral("removeSelected"), QStringLiteral("<"));
        gridLayout->addWidget(removeSelected, 8, 1);
        removeAll = button(dialog, QStringLiteral("removeAll"), QStringLiteral("<<"));
        gridLayout->addWidget(removeAll, 9, 1);

        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        gridLayout->addWidget(buttonBox, 10, 0, 1, 3);

        QWidget::setTabOrder(groupNameLineEdit, listAvailableUsers);
        QWidget::setTabOrder(listAvailableUsers, addSelected);
        QWidget::setTabOrder(addSelected, allAll);
        QWidget::setTabOrder(allAll, removeSelected);
        QWidget::setTabOrder(removeSelected, removeAll);
        QWidget::setTabOrder(removeAll, listUsers);
        QWidget::setTabOrder(listUsers, buttonBox);
        // Only Cancel closes the dialog directly. OK is left to on_buttonBox_accepted, which may
        // refuse the name and keep the dialog open.
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }

    QGridLayout* gridLayout;
    QLabel* groupNameLabel;
    QLineEdit* groupNameLineEdit;
    QListWidget* listAvailableUsers;
    QListWidget* listUsers;
    QToolButton* addSelected;
    QToolButton* allAll;
    QToolButton* removeSelected;
    QToolButton* removeAll;
    QDialogButtonBox* buttonBox;

private:
    static QListWidget* list(QDialog* dialog, const QString& name)
    {
        auto* widget = new QListWidget(dialog);
        widget->setObjectName(name);
        widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return widget;
    }

    static QToolButton* button(QDialog* dialog, const QString& name, const QString& text)
    {
        auto* widget = new QToolButton(dialog);
        widget->setObjectName(name);
        widget->setText(text);
        widget->setAutoRaise(true);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return widget;
    }
};

// The group is held by reference to the caller's handle, so that handle must outlive the dialog.
// The parameters hide the members of the same name, hence this->userNames in the loop.
GroupEditDialog::GroupEditDialog(Korrin::GroupPtr& group, QHash<qlonglong, QString> groupNames,
                                 QHash<qlonglong, QString> userNames, QWidget* parent) :
    QDialog(parent),
    ui(new Form(this)),
    group(group),
    groupNames(groupNames),
    userNames(userNames)
{
    originalName = group->name;
    ui->groupNameLineEdit->setText(originalName);

    for(auto it = this->userNames.cbegin(); it != this->userNames.cend(); ++it)
    {
        const bool member = group->members.contains(it.key());
        // Giving the list to the item's constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(it.value(), member ? ui->listUsers : ui->listAvailableUsers);
        // on_buttonBox_accepted reads this id back to rebuild the member list.
        item->setData(Qt::UserRole, it.key());
    }

    // A creation time of 0 marks a group that does not exist yet, as on_action_New_group_triggered
    // sets it up.
    setWindowTitle(group->createdOn == 0 ? tr("New group properties") : tr("%1 properties").arg(originalName));
    // Must come after the form has named its widgets, because the lookup matches on_<object
    // name>_<signal> against the existing children.
    QMetaObject::connectSlotsByName(this);
}

GroupEditDialog::~GroupEditDialog()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

// takeItem hands the item over to the caller and addItem passes it to the other list, so the same
// object moves with its id. A row outside the list yields null and nothing happens.
void GroupEditDialog::moveItem(QListWidget* from, int row, QListWidget* to)
{
    QListWidgetItem* item = from->takeItem(row);
    if(item)
    {
        to->addItem(item);
    }
}

void GroupEditDialog::on_addSelected_clicked()
{
    const QList<QListWidgetItem*> items = ui->listAvailableUsers->selectedItems();
    for(QListWidgetItem* item : items)
    {
        // The row is looked up for each item because earlier moves shift the rest: with rows 1 and
        // 3 selected, the second item sits at row 2 once the first has gone.
        moveItem(ui->listAvailableUsers, ui->listAvailableUsers->row(item), ui->listUsers);
    }
}

void GroupEditDialog::on_allAll_clicked()
{
    while(ui->listAvailableUsers->count() > 0)
    {
        moveItem(ui->listAvailableUsers, 0, ui->listUsers);
    }
}

void GroupEditDialog::on_removeSelected_clicked()
{
    const QList<QListWidgetItem*> items = ui->listUsers->selectedItems();
    for(QListWidgetItem* item : items)
    {
        moveItem(ui->listUsers, ui->listUsers->row(item), ui->listAvailableUsers);
    }
}

void GroupEditDialog::on_removeAll_clicked()
{
    while(ui->listUsers->count() > 0)
    {
        moveItem(ui->listUsers, 0, ui->listAvailableUsers);
    }
}

void GroupEditDialog::on_listAvailableUsers_doubleClicked(QModelIndex index)
{
    moveItem(ui->listAvailableUsers, index.row(), ui->listUsers);
}

void GroupEditDialog::on_listUsers_doubleClicked(QModelIndex index)
{
    moveItem(ui->listUsers, index.row(), ui->listAvailableUsers);
}

void GroupEditDialog::setLabelValid(QLabel* label, bool valid)
{
    label->setStyleSheet(valid ? QString() : QStringLiteral("QLabel{color:red;}"));
}

// Trims the caller's string in place as well as judging it: "  Ops " comes back as "Ops" and
// passes, while three spaces come back empty and turn the label red.
bool GroupEditDialog::validateName(QLabel* label, QString& name)
{
    name = name.trimmed();
    const bool valid = !name.isEmpty();
    setLabelValid(label, valid);
    return valid;
}

void GroupEditDialog::on_buttonBox_accepted()
{
    QString name = ui->groupNameLineEdit->text();
    const bool valid = validateName(ui->groupNameLabel, name);

    // An unchanged name is let through, since the group's own name is among groupNames. The
    // comparison is case-sensitive, so "ops" may stand beside "Ops".
    if(name != originalName && groupNames.values().contains(name))
    {
        setLabelValid(ui->groupNameLabel, false);
        QMessageBox box(QMessageBox::Warning, tr("Operation failed"), tr("Group '%1' already exists.").arg(name),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // An empty name gets no message: the red label is the only sign and the dialog stays open.
    if(!valid)
    {
        return;
    }
    Korrin::LongList members;
    for(int row = 0; row < ui->listUsers->count(); ++row)
    {
        members.append(ui->listUsers->item(row)->data(Qt::UserRole).toLongLong());
    }
    // Written only after the checks, so a refused name or a cancelled dialog leaves the group as
    // it was.
    group->name = name;
    group->members = members;
    accept();
}

} // namespace Cpn
