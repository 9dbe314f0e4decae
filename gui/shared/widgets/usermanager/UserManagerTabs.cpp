#include "UserManagerTabs.h"

#include "ui_UserManagerTabs.h"

#include <GroupsModel.h>
#include <MainWindowSessions.h>
#include <UsersModel.h>

#include <libvsrclient/Session.h>

#include <QActionGroup>

namespace Cpn
{

UserManagerTabs::UserManagerTabs(QWidget* parent) :
    QWidget(parent),
    ui(new Ui::UserManagerTabs)
{
    ui->setupUi(this);
    ui->toolBar->setClosable(false);
    ui->toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* pages = new QActionGroup(this);
    pages->setExclusive(true);
    for(QAction* action : { ui->action_Users, ui->action_Groups, ui->action_ApiKeys })
    {
        ui->toolBar->addAction(action);
        pages->addAction(action);
    }

    followMainWindowSessions(this, SLOT(_setAccessor()), SLOT(_sessionDisconnectedSlot()));
    // The shared models are the main window's children.
    if(QWidget* window = findMainWindow())
    {
        ui->usersPage->setModel(window->findChild<UsersModel*>(QString(), Qt::FindDirectChildrenOnly));
        ui->groupsPage->setModel(window->findChild<GroupsModel*>(QString(), Qt::FindDirectChildrenOnly));
    }
    _setAccessor();
}

UserManagerTabs::~UserManagerTabs()
{
    delete ui;
}

void UserManagerTabs::on_action_Users_triggered()
{
    ui->stackedWidget->setCurrentWidget(ui->usersPage);
}

void UserManagerTabs::on_action_Groups_triggered()
{
    ui->stackedWidget->setCurrentWidget(ui->groupsPage);
}

void UserManagerTabs::on_action_ApiKeys_triggered()
{
    ui->stackedWidget->setCurrentWidget(ui->apiKeysPage);
}

void UserManagerTabs::_setAccessor()
{
    VsrClient::Session* session = VsrClient::Session::instance();
    VsrClient::UserManager* manager = session ? session->userManager() : nullptr;
    ui->usersPage->setUserManager(manager);
    ui->groupsPage->setUserManager(manager);
}

void UserManagerTabs::_sessionDisconnectedSlot()
{
    ui->usersPage->setUserManager(nullptr);
    ui->groupsPage->setUserManager(nullptr);
}

} // namespace Cpn
