#ifndef CPN_ENTITYINFOSGRAPHICS_H
#define CPN_ENTITYINFOSGRAPHICS_H

// The information box under an entity's graphic: a dark rounded panel with
// the entity's name, cut to a width limit as the Topology/ElideMode setting
// says, and the status icon row above it. It also edits the name in place.

#include <QAbstractGraphicsShapeItem>
#include <QObject>
#include <QString>

class QFontMetrics;
class QGraphicsTextItem;

namespace Cpn {

class StatusBarGraphics;

class EntityInfosGraphics : public QObject, public QAbstractGraphicsShapeItem
{
    Q_OBJECT

public:
    // Item-data key under which the label keeps the whole name.
    static constexpr int FullNameKey = 256;

    // graphicItem: the entity's graphic, under which the box is placed.
    EntityInfosGraphics(QGraphicsItem *graphicItem, QGraphicsItem *parent);

    // Shows the name cut to maxWidth with the given metrics and colour.
    void setText(const QString &name, const QFontMetrics &metrics, const QColor &colour, int maxWidth);
    void setTextColor(const QColor &colour);
    // Lays out the row and the label and places the box under the graphic.
    void updateLayout();
    // Renaming in place: Return or keypad Enter, or leaving the field,
    // confirms (shortNameChanged); Escape gives up.
    void startEditing();
    bool isEditing() const;

    StatusBarGraphics *statusBar() const;
    // Topology/ElideMode of the settings as a Qt::TextElideMode: 0 left,
    // 1 right, 2 middle, 3 none; any other value is left.
    static int elideModeSetting();
    QGraphicsTextItem *textItem() const;
    int elideMode() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    void shortNameChanged(QString newName);

protected:
    // Watches the label's key and focus events while editing.
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
    void finishEditing(QEvent *event, bool confirmed);

    QGraphicsTextItem *m_textItem;
    int m_elideMode;
    QGraphicsItem *m_graphicItem;
    StatusBarGraphics *m_statusBar;
    QString m_savedText;
    bool m_editing = false;
};

} // namespace Cpn

#endif // CPN_ENTITYINFOSGRAPHICS_H
