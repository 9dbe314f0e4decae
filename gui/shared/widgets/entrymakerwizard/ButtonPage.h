// The entry maker's first page: one button per kind of entity, Switch
// chosen at first. Next (or a double click on a kind) reports the kind.
#ifndef CPN_BUTTONPAGE_H
#define CPN_BUTTONPAGE_H

#include <common/entrymaker.h>

#include <QMetaType>
#include <QVector>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace Cpn
{

class AlignedToolButton;

class ButtonPage : public QWidget
{
    Q_OBJECT

public:
    ButtonPage(QPushButton* next, QWidget* parent);
    ~ButtonPage() override;

    // In grid order: Switch, Diode, Topology Gate, Wifi AP, Hybrid Netcard,
    // Domain.
    const QVector<AlignedToolButton*>& buttons() const;

Q_SIGNALS:
    void buttonClicked(Vsr::EntityType type);

private:
    QVBoxLayout* m_layout;
    QVector<AlignedToolButton*> m_buttons;
};

} // namespace Cpn

Q_DECLARE_METATYPE(Vsr::EntityType)

#endif // CPN_BUTTONPAGE_H
