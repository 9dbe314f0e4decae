// Asks which loose wire ends lying on an entity are to be plugged into it,
// and into which of its free plugs: a picture of the entity's neighbourhood
// with each candidate wire in its own colour, and one row per wire.
#ifndef CPN_ENTITYPLUGGINGDIALOG_H
#define CPN_ENTITYPLUGGINGDIALOG_H

#include <common/entity.h>

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QString>

namespace Ui
{
class EntityPluggingDialog;
}

namespace VsrClient
{
class Entity;
}

namespace Cpn
{

class EntityPluggingWidget;

class EntityPluggingDialog : public QDialog
{
    Q_OBJECT

public:
    // wireColours: each candidate wire's id and the colour name it has in
    // the screenshot.
    EntityPluggingDialog(VsrClient::Entity* entity, const QMap<qlonglong, QString>& wireColours,
                         const QPixmap& screenshot, QWidget* parent);
    ~EntityPluggingDialog() override;

    // The entity's chosen plug per checked wire; filled on OK.
    QMap<qlonglong, Vsr::Plug> selectedPlugs() const;
    // Closed through its own buttons rather than Escape, the window's close
    // button or a programmatic reject.
    bool closedByButtonBox() const;
    EntityPluggingWidget* row(qlonglong wireId) const;

public Q_SLOTS:
    void reject() override;
    void _onAcceptedSlot();

private:
    Ui::EntityPluggingDialog* m_ui = nullptr;
    VsrClient::Entity* m_entity = nullptr;
    QHash<qlonglong, EntityPluggingWidget*> m_rows;
    QMap<qlonglong, Vsr::Plug> m_selectedPlugs;
    bool m_closedByButtonBox = false;
};

} // namespace Cpn

#endif // CPN_ENTITYPLUGGINGDIALOG_H
