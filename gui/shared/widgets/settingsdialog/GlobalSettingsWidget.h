#ifndef CPN_GLOBALSETTINGSWIDGET_H
#define CPN_GLOBALSETTINGSWIDGET_H

#include "ApplicationSettingsInterfacePage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Cpn {

// The "Main" settings page: window size saving, language, and the password
// generator's characters and length.
class GlobalSettingsWidget : public ApplicationSettingsInterfacePage
{
    Q_OBJECT

public:
    explicit GlobalSettingsWidget(QWidget *parent = nullptr);
    ~GlobalSettingsWidget() override;

    void load(QSettings *settings) override;
    bool validate() override;
    void save(QSettings *settings) override;
    QToolButton *createButton() override;

    static QString defaultAllowedCharacters();

private slots:
    void on_pwdCharactersDefaultButton_clicked();

private:
    QCheckBox *m_windowsSizeCheckBox = nullptr;
    QComboBox *m_languageComboBox = nullptr;
    // Shown while the language chosen differs from the one loaded.
    QLabel *m_languageRestartLabel = nullptr;
    int m_loadedLanguageIndex = -1;
    QLabel *m_pwdCharactersLabel = nullptr;
    QLineEdit *m_pwdCharactersLineEdit = nullptr;
    QSpinBox *m_pwdLengthSpinBox = nullptr;
    QString m_allowedCharacters;
    int m_passwordLength = 10;
};

} // namespace Cpn

#endif // CPN_GLOBALSETTINGSWIDGET_H
