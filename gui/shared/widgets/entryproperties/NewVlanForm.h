// Asks for the id, name and description of a new VLAN. The lowest free id
// is proposed; an id already in use is refused by colouring its label red.
#ifndef CPN_NEWVLANFORM_H
#define CPN_NEWVLANFORM_H

#include <QDialog>
#include <QList>

namespace Ui
{
class NewVlanForm;
}

namespace Cpn
{

class NewVlanForm : public QDialog
{
    Q_OBJECT

public:
    NewVlanForm(const QList<int>& existingIds, QWidget* parent);
    ~NewVlanForm() override;

    int vlanId() const;
    QString name() const;
    QString description() const;

private Q_SLOTS:
    void on_leName_textChanged(const QString& text);
    void on_leDescription_textChanged(const QString& text);
    void on_sbID_valueChanged(int value);
    void on_buttonBox_accepted();

private:
    Ui::NewVlanForm* ui;
    QList<int> m_existingIds;
    int m_vlanId = 0;
    QString m_name;
    QString m_description;
};

} // namespace Cpn

#endif // CPN_NEWVLANFORM_H
