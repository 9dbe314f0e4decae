// The small dialog in which the user chooses, for a wire drawn between two
// entities, the free plug of each end entity. An end without entity is
// hidden. The choice is written to the caller's two integers on OK.
#ifndef CPN_WIREPLUGSELECTOR_H
#define CPN_WIREPLUGSELECTOR_H

#include <QDialog>

class QComboBox;
class QLabel;

namespace Ui
{
class WirePlugSelector;
}

namespace VsrClient
{
class Entity;
}

namespace Cpn
{

class WirePlugSelector : public QDialog
{
    Q_OBJECT

public:
    // Either entity may be null. The two integers must outlive the dialog;
    // they keep the caller's values unless the dialog is accepted.
    WirePlugSelector(VsrClient::Entity* fromEntity, VsrClient::Entity* toEntity, int* fromPlug, int* toPlug,
                     QWidget* parent);
    ~WirePlugSelector() override;

private Q_SLOTS:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void _fillPlug(VsrClient::Entity* entity, QComboBox* comboBox, QLabel* label);

    Ui::WirePlugSelector* m_ui = nullptr;
    VsrClient::Entity* m_fromEntity = nullptr;
    VsrClient::Entity* m_toEntity = nullptr;
    int* m_fromPlug = nullptr;
    int* m_toPlug = nullptr;
};

} // namespace Cpn

#endif // CPN_WIREPLUGSELECTOR_H
