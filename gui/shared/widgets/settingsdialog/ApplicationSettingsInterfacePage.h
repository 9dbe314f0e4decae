#ifndef CPN_APPLICATIONSETTINGSINTERFACEPAGE_H
#define CPN_APPLICATIONSETTINGSINTERFACEPAGE_H

#include <QWidget>

class QSettings;
class QToolButton;

namespace Cpn {

// A page of the settings dialog: it reads its keys, checks its values,
// writes them back and makes its own selector button.
class ApplicationSettingsInterfacePage : public QWidget
{
    Q_OBJECT

public:
    explicit ApplicationSettingsInterfacePage(QWidget *parent = nullptr);

    virtual void load(QSettings *settings) = 0;
    virtual bool validate() = 0;
    virtual void save(QSettings *settings) = 0;
    virtual QToolButton *createButton() = 0;

protected:
    QToolButton *createToolButton(const QString &text, const QIcon &icon);
};

} // namespace Cpn

#endif // CPN_APPLICATIONSETTINGSINTERFACEPAGE_H
