// Asks which free plug of an entity a loose wire end dropped on it goes
// into. Built in code: a form row with the entity's name and its free plugs.
#ifndef CPN_WIREPLUGTOENTITYDIALOG_H
#define CPN_WIREPLUGTOENTITYDIALOG_H

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;

namespace VsrClient
{
class Entity;
}

namespace Cpn
{

class WirePlugToEntityDialog : public QDialog
{
    Q_OBJECT

public:
    WirePlugToEntityDialog(VsrClient::Entity* entity, QWidget* parent);

    // The chosen plug; meaningful once accepted (0 without a free plug).
    int selectedPlug() const;
    // Closed through its own buttons rather than Escape, the window's close
    // button or a programmatic reject.
    bool closedByButtonBox() const;

public Q_SLOTS:
    void reject() override;
    void _onAcceptedSlot();
    void _onRejectedSlot();

private:
    struct Form
    {
        QFormLayout* formLayout = nullptr;
        QLabel* entityNameLabel = nullptr;
        QComboBox* entityPlugComboBox = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    };

    Form m_form;
    VsrClient::Entity* m_entity = nullptr;
    int m_selectedPlug = 0;
    bool m_closedByButtonBox = false;
};

} // namespace Cpn

#endif // CPN_WIREPLUGTOENTITYDIALOG_H
