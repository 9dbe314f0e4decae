// Prepares a new API key (owner and description; the server issues the key
// text) or a changed description of an existing one, shown with its key
// text masked and a Copy button that copies the whole key. It only fills in a key object; the API keys page
// sends it after acceptance.
#ifndef CPN_APIKEYEDITDIALOG_H
#define CPN_APIKEYEDITDIALOG_H

#include <korrin/usermanager.h>

#include <QDialog>

namespace Cpn
{

class ApiKeyEditDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode
    {
        NewKey = 0,
        EditKey = 1
    };

    // apiKeyId names the cached key to edit; unused for a new key. Reads
    // the open session's user manager.
    ApiKeyEditDialog(qlonglong apiKeyId, Mode mode, QWidget* parent = nullptr);
    ~ApiKeyEditDialog() override;

    // The prepared key, to read after exec() returned Accepted. In EditKey
    // mode null when the key was not cached.
    Korrin::ApiKeyPtr apiKey() const;

private Q_SLOTS:
    void on_keyCopyPushButton_clicked();
    void on_buttonBox_accepted();

private:
    class Form;

    Form* ui;
    Korrin::ApiKeyPtr _apiKey;
};

} // namespace Cpn

#endif // CPN_APIKEYEDITDIALOG_H
