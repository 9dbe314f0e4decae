/*
 * Links the combo box and buttons of a form to the workspace. The constructor connects the
 * previous and next actions and the combo box, initialize() supplies the model and the button
 * actions, and fillToolBar() moves the form's groups into a bar. A selection in the combo box goes
 * to the workspace, and the workspace's activation signal comes back to set the index. Without a
 * workspace the constructor connects nothing and initialize() does nothing.
 */
#include "TopologyToolBarContent.h"
#include "ui_TopologyToolBarContent.h"

#include <CpnMainWindow.h>
#include <LoadedTopologyModel.h>
#include <ToolBar.h>
#include <TopologyWidget.h>

#include <QAction>
#include <QLayout>
#include <QToolBar>

namespace Cpn
{

namespace
{

// A null action leaves the button as the form made it.
void bind(QToolButton* button, QAction* action)
{
    if (action)
        button->setDefaultAction(action);
}

} // namespace

TopologyToolBarContent::TopologyToolBarContent(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TopologyToolBarContent)
    , _workspace(nullptr)
{
    ui->setupUi(this);

    // The longest of the right-hand captions sets the width of all three.
    QLabel* widest = ui->showLabelsLabel;
    // Captions are compared by character count, not by pixel width; on a tie the earlier one
    // stays.
    for (QLabel* label : {ui->gridModeLabel, ui->showStatusesLabel}) {
        if (label->text().size() > widest->text().size())
            widest = label;
    }
    const QSize size = widest->sizeHint();
    for (QLabel* label : {ui->showLabelsLabel, ui->gridModeLabel, ui->showStatusesLabel})
        label->setMinimumSize(size);

    CpnMainWindow* window = CpnMainWindow::mainWindow();
    _workspace = window ? window->topologyWidget() : nullptr;
    if (!_workspace)
        return;
    if (QAction* previous = _workspace->selectPreviousTopologyAction())
        connect(previous, &QAction::triggered, this, [this] { selectNeighbour(-1); });
    if (QAction* next = _workspace->selectNextTopologyAction())
        connect(next, &QAction::triggered, this, [this] { selectNeighbour(1); });
    connect(ui->topologyComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Index -1 means that no entry is selected, as when the model is empty, and is not passed
        // on.
        if (index != -1)
            _workspace->setCurrentTopology(ui->topologyComboBox->itemData(index, Qt::UserRole).toString());
    });
}

TopologyToolBarContent::~TopologyToolBarContent()
{
    delete ui;
}

void TopologyToolBarContent::selectNeighbour(int step)
{
    const int count = ui->topologyComboBox->count();
    if (count <= 0)
        return;
    // Steps wrap at both ends. With three entries, 2 + 1 gives 3 % 3 = 0, while 0 - 1 gives -1 % 3
    // = -1, because the C++ remainder keeps the sign, and adding the count makes it 2.
    int index = (ui->topologyComboBox->currentIndex() + step) % count;
    if (index < 0)
        index += count;
    ui->topologyComboBox->setCurrentIndex(index);
}

void TopologyToolBarContent::fillToolBar(QToolBar* bar)
{
    // The groups in the form's order, each as high as the form makes it,
    // and the form's gaps: between the groups of a container its spacing;
    // after the first three groups and between the containers the same and
    // the room left over.
    enum Gap { None, Spacing, SpacingAndRoom };
    const QPair<QWidget*, Gap> groups[] = {
        {ui->topology, SpacingAndRoom}, {ui->loadBalancer, SpacingAndRoom}, {ui->tools, SpacingAndRoom},
        {ui->defaultWire, SpacingAndRoom}, {ui->topologyProperties, Spacing}, {ui->layout, SpacingAndRoom},
        {ui->gridMode, Spacing}, {ui->showLabels, Spacing}, {ui->showStatuses, None},
    };
    const int spacing = ui->rightContainerLayout->spacing();
    ToolBar::insertSpacer(bar, nullptr, layout()->contentsMargins().left());
    for (const auto& group : groups) {
        // Fixed before the group leaves the form, whose layout no longer sets its height once the
        // bar has taken it.
        group.first->setFixedHeight(minimumHeight());
        bar->addWidget(group.first);
        if (group.second != None)
            ToolBar::insertSpacer(bar, nullptr, spacing);
        // SpacingAndRoom passes both tests and gets two spacers, Spacing gets only the fixed one,
        // and None, for the last group, gets neither.
        if (group.second == SpacingAndRoom)
            ToolBar::insertSpacer(bar, nullptr, -1);
    }
    hide();
}

void TopologyToolBarContent::initialize()
{
    if (!_workspace)
        return;
    // Given a model with rows, QComboBox selects the first enabled one, and the constructor's
    // handler passes that to the workspace.
    if (LoadedTopologyModel* model = _workspace->loadedTopologyModel())
        ui->topologyComboBox->setModel(model);
    connect(_workspace, &TopologyWidget::topologyActivated, this, [this](const QVariant& uuid) {
        // An unknown UUID gives -1, which clears the selection without calling the workspace.
        // Setting the index already shown emits no signal, so an activation that began in the
        // combo box does not loop.
        ui->topologyComboBox->setCurrentIndex(
            ui->topologyComboBox->findData(uuid, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    });
    bind(ui->loadBalancerButton, _workspace->loadBalancerAction());
    bind(ui->selectAndMoveButton, _workspace->selectAndMoveAction());
    bind(ui->wireButton, _workspace->drawWireAction());
    bind(ui->wire1AngleButton, _workspace->drawWire1AngleAction());
    bind(ui->wire2AnglesButton, _workspace->drawWire2AnglesAction());
    bind(ui->defaultWireColorButton, _workspace->currentWireColorAction());
    bind(ui->topologyPropertiesButton, _workspace->topologyPropertiesAction());
    bind(ui->layoutButton, _workspace->resizeSceneAction());
    bind(ui->gridModeButton, _workspace->gridModeAction());
    bind(ui->showLabelsButton, _workspace->toggleEntityLabelAction());
    bind(ui->showStatusesButton, _workspace->toggleStatusIconsAction());
}

} // namespace Cpn
