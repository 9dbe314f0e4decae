/*
 * Draws the name panel from two child items, a text label and a status bar, and derives its own
 * size from them, so a change of text or icons needs updateLayout afterwards. setText stores the
 * whole name beside the cut one that is shown. startEditing swaps the whole name in and installs a
 * scene event filter on the label. The key and focus events caught there lead to finishEditing,
 * which restores the cut name and reports a confirmed edit by signal.
 */
#include "EntityInfosGraphics.h"

#include "EditorSettings.h"
#include "StatusBarGraphics.h"

#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>

namespace Cpn {

namespace {

// Height of the status row above the name, when it shows an icon.
const qreal InfoRowHeight = 16;

// The modifiers must match exactly: Shift+Return is no confirmation and goes on to the label as
// ordinary input.
bool isConfirmation(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Enter && event->modifiers() == Qt::KeypadModifier)
           || (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier);
}

} // namespace

EntityInfosGraphics::EntityInfosGraphics(QGraphicsItem *graphicItem, QGraphicsItem *parent)
    : QAbstractGraphicsShapeItem(parent)
    , m_textItem(new QGraphicsTextItem(this))
    , m_elideMode(elideModeSetting())
    , m_graphicItem(graphicItem)
    , m_statusBar(new StatusBarGraphics(this))
{
}

int EntityInfosGraphics::elideModeSetting()
{
    // A value that is not a number converts to 0, which is ElideLeft as well.
    const int mode = editorSetting(QStringLiteral("Topology/ElideMode"), 0).toInt();
    return mode >= Qt::ElideLeft && mode <= Qt::ElideNone ? mode : int(Qt::ElideLeft);
}

void EntityInfosGraphics::setText(const QString &name, const QFontMetrics &metrics, const QColor &colour,
                                  int maxWidth)
{
    const QString shown = metrics.elidedText(name, Qt::TextElideMode(m_elideMode), maxWidth, 0);
    setTextColor(colour);
    m_textItem->setPlainText(shown);
    // startEditing reads this back; taking the label's text instead would lose the characters
    // elided from a long name.
    m_textItem->setData(FullNameKey, name);
    updateLayout();
}

void EntityInfosGraphics::setTextColor(const QColor &colour)
{
    // A new colour lays the label's text out again.
    if (m_textItem->defaultTextColor() != colour)
        m_textItem->setDefaultTextColor(colour);
}

// With a label 80 wide and 24 high and a status bar 40 wide, the box is 80 by 24, or 80 by 40 once
// an icon is visible.
QRectF EntityInfosGraphics::boundingRect() const
{
    const QRectF text = m_textItem->boundingRect();
    const bool withRow = m_statusBar->visibleIconCount() > 0;
    return QRectF(0, 0, qMax(text.width(), m_statusBar->width()), text.height() + (withRow ? InfoRowHeight : 0));
}

void EntityInfosGraphics::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setBrush(QBrush(QColor(40, 40, 40, 200), Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(boundingRect(), 4, 25, Qt::RelativeSize);
    painter->restore();
}

void EntityInfosGraphics::updateLayout()
{
    prepareGeometryChange();
    m_statusBar->updateLayout();
    const qreal width = boundingRect().width();
    const bool withRow = m_statusBar->visibleIconCount() > 0;
    m_statusBar->setPos(width / 2 - m_statusBar->width() / 2, 3);
    m_textItem->setPos(width / 2 - m_textItem->boundingRect().width() / 2, withRow ? InfoRowHeight : 0);
    if (m_graphicItem) {
        const QRectF graphic = m_graphicItem->boundingRect();
        // Centres the box below the graphic: a graphic 100 wide at x 0 and a box 80 wide give 0 +
        // 50 - 40 = 10.
        setPos(m_graphicItem->x() + graphic.width() / 2 - width / 2, m_graphicItem->y() + graphic.height() + 5);
    }
}

void EntityInfosGraphics::startEditing()
{
    if (m_editing)
        return;
    // This is the cut form, which is put back whether the edit is confirmed or not.
    m_savedText = m_textItem->toPlainText();
    m_textItem->setPlainText(m_textItem->data(FullNameKey).toString());
    m_textItem->setTextInteractionFlags(m_textItem->textInteractionFlags() | Qt::TextEditorInteraction);
    m_textItem->setFocus(Qt::ShortcutFocusReason);
    QTextCursor cursor = m_textItem->textCursor();
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    m_textItem->setTextCursor(cursor);
    m_textItem->installSceneEventFilter(this);
    m_editing = true;
}

bool EntityInfosGraphics::isEditing() const
{
    return m_editing;
}

bool EntityInfosGraphics::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (watched != m_textItem)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (isConfirmation(keyEvent)) {
            // The press never reaches the label, so no line break is typed.
            if (event->type() == QEvent::KeyPress)
                event->accept();
            else if (m_editing)
                finishEditing(event, true);
            return true;
        }
        if (keyEvent->key() == Qt::Key_Escape) {
            if (m_editing)
                finishEditing(event, false);
            return true;
        }
        // The box follows what was typed so far.
        updateLayout();
        // The label handles the key only after this, so a press measures the text without its new
        // character and the release catches up.
        return false;
    }
    case QEvent::FocusOut:
        if (m_editing)
            finishEditing(event, true);
        return true;
    default:
        return false;
    }
}

// Clearing m_editing first keeps a focus loss during the later steps from finishing the edit a
// second time. The signal comes last, so text set by a directly connected receiver is not
// overwritten by the restored name.
void EntityInfosGraphics::finishEditing(QEvent *event, bool confirmed)
{
    m_editing = false;
    const QString edited = m_textItem->toPlainText();
    m_textItem->setPlainText(m_savedText);
    m_textItem->setTextInteractionFlags(m_textItem->textInteractionFlags() & ~Qt::TextEditorInteraction);
    event->accept();
    m_textItem->removeSceneEventFilter(this);
    updateLayout();
    // The label shows the former name until the entity reports the new one.
    if (confirmed)
        Q_EMIT shortNameChanged(edited);
}

StatusBarGraphics *EntityInfosGraphics::statusBar() const
{
    return m_statusBar;
}

QGraphicsTextItem *EntityInfosGraphics::textItem() const
{
    return m_textItem;
}

int EntityInfosGraphics::elideMode() const
{
    return m_elideMode;
}

} // namespace Cpn
