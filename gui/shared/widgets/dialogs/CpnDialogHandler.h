#ifndef CPN_CPNDIALOGHANDLER_H
#define CPN_CPNDIALOGHANDLER_H

#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;

namespace Cpn {

// Ties a modal dialog to the objects it was opened for: when one of them is
// destroyed, the user is warned (unless switched off) and the dialog is
// rejected. The handler deletes itself once the dialog has closed or a
// source has gone.
class CpnDialogHandler : public QObject
{
    Q_OBJECT

public:
    CpnDialogHandler(QObject *source, QDialog *dialog, QObject *parent);
    // Watches every object of the list; null entries are skipped. The list
    // is read here only.
    CpnDialogHandler(const QList<QObject *> &sources, QDialog *dialog, QObject *parent);
    template <typename T>
    CpnDialogHandler(const QList<T *> &sources, QDialog *dialog, QObject *parent)
        : CpnDialogHandler(QList<QObject *>(sources.cbegin(), sources.cend()), dialog, parent)
    {
    }

    void addSource(QObject *source);
    void setMessage(const QString &message);
    void setWarningEnabled(bool enabled);

private slots:
    void _sourceDestroyedSlot();
    void _dialogClosed();

private:
    QPointer<QDialog> m_dialog;
    bool m_warningEnabled = true;
    QString m_message;
    bool m_done = false;
};

} // namespace Cpn

#endif // CPN_CPNDIALOGHANDLER_H
