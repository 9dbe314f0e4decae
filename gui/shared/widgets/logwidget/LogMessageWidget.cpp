/*
 * Shows the log model in a list with a toolbar that hides or shows kinds of message. The lines
 * pass from the model through a filter proxy to the view, and the toggle actions rebuild the
 * proxy's pattern without touching the model. New lines scroll the view down only while it is
 * visible and already at its end, through a short timer that gathers bursts into one scroll.
 * Clearing, by contrast, empties the model itself.
 */
#include "LogMessageWidget.h"

#include "LogMessageModel.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "TitleToolBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>

namespace Cpn {

namespace {

QString formText(const char *text)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks at the calls, or the lookup
    // finds no translation.
    return QCoreApplication::translate("LogMessageWidget", text);
}

QAction *makeAction(QWidget *parent, const char *name, const char *text, const char *toolTip, bool checkable)
{
    auto *action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setText(formText(text));
    action->setToolTip(formText(toolTip));
    if (checkable) {
        action->setCheckable(true);
        // Toggles start checked, so every kind is shown until the user hides one.
        action->setChecked(true);
    }
    return action;
}

} // namespace

LogMessageWidget::LogMessageWidget(LogMessageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("LogMessageWidget"));
    resize(598, 406);
    setProperty("class", QStringLiteral("panel"));
    setWindowTitle(formText(QT_TRANSLATE_NOOP("LogMessageWidget", "Messages")));

    m_actionDebug = makeAction(this, "action_Debug", QT_TRANSLATE_NOOP("LogMessageWidget", "Debug"), QT_TRANSLATE_NOOP("LogMessageWidget", "Show/hide debug message"), true);
    m_actionError = makeAction(this, "action_Error", QT_TRANSLATE_NOOP("LogMessageWidget", "Error"), QT_TRANSLATE_NOOP("LogMessageWidget", "Show/hide error message"), true);
    m_actionWarning = makeAction(this, "action_Warning", QT_TRANSLATE_NOOP("LogMessageWidget", "Warning"), QT_TRANSLATE_NOOP("LogMessageWidget", "Show/hide warning message"), true);
    m_actionTrace = makeAction(this, "action_Trace", QT_TRANSLATE_NOOP("LogMessageWidget", "Trace"), QT_TRANSLATE_NOOP("LogMessageWidget", "Show/hide trace"), true);
    m_actionClear = makeAction(this, "action_Clear", QT_TRANSLATE_NOOP("LogMessageWidget", "Clear"), QT_TRANSLATE_NOOP("LogMessageWidget", "Clear all message"), false);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_toolBarWidget = new TitleToolBar(this, false);
    m_toolBarWidget->setObjectName(QStringLiteral("toolBarWidget"));
    m_toolBarWidget->setMinimumSize(0, 24);
    m_toolBarWidget->setMaximumSize(16777215, 24);
    m_toolBarWidget->setProperty("class", QStringLiteral("panel__toolbar toolbar__filter"));
    m_verticalLayout->addWidget(m_toolBarWidget);

    m_messageListView = new QListView(this);
    m_messageListView->setObjectName(QStringLiteral("messageListView"));
    m_messageListView->setFrameShape(QFrame::NoFrame);
    m_messageListView->setFrameShadow(QFrame::Plain);
    m_messageListView->setLineWidth(0);
    m_messageListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_messageListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_messageListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_messageListView->setProperty("class", QStringLiteral("messages"));
    m_verticalLayout->addWidget(m_messageListView);

    // Connects on_action_Clear_triggered by the action's object name, so it must run after the
    // actions are created and named; an action renamed without its slot would stop working.
    QMetaObject::connectSlotsByName(this);

    QFont font(QStringLiteral("IBM Plex Mono"), 9, QFont::Normal, false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    m_messageListView->setFont(font);
    m_messageListView->setAlternatingRowColors(true);

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSortRole(Qt::UserRole + 2);
    // The filter reads the kind's number, not the displayed text, so a digit inside a message
    // cannot affect it.
    m_proxy->setFilterRole(Qt::UserRole);
    m_proxy->setDynamicSortFilter(true);
    m_proxy->setSourceModel(m_model);
    m_messageListView->setModel(m_proxy);

    // Listens to the proxy rather than the model, so lines hidden by the filter cause no
    // scrolling.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &LogMessageWidget::_triggerScrollToBottom);

    m_toolBarWidget->setTitle(tr("Filter:"));
    m_toolBarWidget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction *action : {m_actionDebug, m_actionWarning, m_actionError, m_actionTrace, m_actionClear})
        m_toolBarWidget->insertTitleAction(action, true);

    connect(m_toolBarWidget, &ToolBar::closeTriggered, this, &LogMessageWidget::closeTriggered);

    m_messageListView->scrollToBottom();
    _setFilter();

    // The triggered signal comes from user action, not from setChecked, so code that changes a
    // toggle must call _setFilter itself. Clear is left out because it filters nothing.
    for (QAction *action : {m_actionDebug, m_actionWarning, m_actionError, m_actionTrace})
        connect(action, &QAction::triggered, this, &LogMessageWidget::_setFilter);

    m_actionClear->setIcon(iconFromResource(ICON_CLEAN_14));

    m_actionTrace->setIconText(tr("Trace"));
    m_actionWarning->setIconText(tr("Warning"));
    m_actionDebug->setIconText(tr("Debug"));
    m_actionError->setIconText(tr("Error"));
}

// The objects built in the constructor have this widget as their parent, so Qt deletes them with
// it.
LogMessageWidget::~LogMessageWidget() = default;

void LogMessageWidget::_setFilter()
{
    // Collects the digits of the hidden kinds, which must match the values of
    // LogMessageItem::MessageType. Fatal has no toggle, so no choice here hides it.
    QString excluded;
    if (!m_actionDebug->isChecked())
        excluded += QLatin1Char('0');
    if (!m_actionWarning->isChecked())
        excluded += QLatin1Char('1');
    if (!m_actionError->isChecked())
        excluded += QLatin1Char('2');
    if (!m_actionTrace->isChecked())
        excluded += QLatin1Char('4');
    if (!excluded.isEmpty())
        excluded = QStringLiteral("[^%1]").arg(excluded);
    // An empty pattern matches everything, which is the case when all toggles are on.
    m_proxy->setFilterRegExp(excluded);
}

void LogMessageWidget::_triggerScrollToBottom()
{
    QScrollBar *bar = m_messageListView->verticalScrollBar();
    // Does nothing if a scroll is already waiting, if the widget is hidden, or if the user has
    // scrolled up to read older lines, whose place must not be lost.
    if (m_scrollPending || !isVisible() || bar->value() != bar->maximum())
        return;
    m_scrollPending = true;
    // The delay lets lines that arrive close together share one scroll. Passing this as context
    // cancels the call if the widget is destroyed first.
    QTimer::singleShot(50, this, &LogMessageWidget::_scrollToBottom);
}

void LogMessageWidget::_scrollToBottom()
{
    m_messageListView->scrollToBottom();
    // Must be reset here, or no later line would start a scroll again.
    m_scrollPending = false;
}

void LogMessageWidget::showEvent(QShowEvent *event)
{
    // Lines that arrived while the widget was hidden did not scroll it, so it catches up now.
    m_messageListView->scrollToBottom();
    m_scrollPending = false;
    QWidget::showEvent(event);
}

void LogMessageWidget::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        QStringList lines;
        const QModelIndexList indexes = m_messageListView->selectionModel()->selectedIndexes();
        // Copies the text as displayed, with time and kind, one line per selected entry, read
        // through the proxy because the selection holds proxy indexes.
        for (const QModelIndex &index : indexes)
            lines << m_messageListView->model()->data(index, Qt::DisplayRole).toString();
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
    }
    // The base class gets the event even after a copy, so its own key handling still takes place.
    QWidget::keyPressEvent(event);
}

void LogMessageWidget::on_action_Clear_triggered()
{
    // Removes the lines from the model, including those the filter hides, so any other view on the
    // same model is emptied too.
    m_model->clear();
}

} // namespace Cpn
