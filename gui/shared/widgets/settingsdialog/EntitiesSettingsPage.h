#ifndef CPN_ENTITIESSETTINGSPAGE_H
#define CPN_ENTITIESSETTINGSPAGE_H

#include "ApplicationSettingsInterfacePage.h"

class QCheckBox;
class QRadioButton;

namespace Cpn {

// The "Entities" settings page: default clone type and detached remote
// display tabs.
class EntitiesSettingsPage : public ApplicationSettingsInterfacePage
{
    Q_OBJECT

public:
    explicit EntitiesSettingsPage(QWidget *parent = nullptr);
    ~EntitiesSettingsPage() override;

    void load(QSettings *settings) override;
    bool validate() override;
    void save(QSettings *settings) override;
    QToolButton *createButton() override;

private:
    QRadioButton *m_fullCloneButton = nullptr;
    QRadioButton *m_linkedCloneButton = nullptr;
    QCheckBox *m_cbDetachedTab = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTITIESSETTINGSPAGE_H
