#ifndef CPN_ABOUTDIALOG_H
#define CPN_ABOUTDIALOG_H

#include <QDialog>

class QLabel;

namespace Cpn {

// The About box: logo, name and version with a short notice, a link to the
// third-party licences and the maker's rights notice. Closed with Escape or
// the window's close button.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    QLabel *logoLabel() const { return m_logo; }
    QLabel *descriptionLabel() const { return m_description; }
    QLabel *rightsLabel() const { return m_rights; }

private:
    QLabel *m_logo = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_rights = nullptr;
};

} // namespace Cpn

#endif // CPN_ABOUTDIALOG_H
