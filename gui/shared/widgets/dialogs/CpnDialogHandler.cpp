#include "CpnDialogHandler.h"

#include <QDialog>
#include <QMessageBox>

namespace Cpn {

CpnDialogHandler::CpnDialogHandler(QObject *source, QDialog *dialog, QObject *parent)
    : QObject(parent)
    , m_dialog(dialog)
    , m_message(tr("Source was deleted. Operation aborted."))
{
    if (source)
        connect(source, &QObject::destroyed, this, &CpnDialogHandler::_sourceDestroyedSlot,
                Qt::QueuedConnection);
    if (dialog) {
        connect(dialog, &QDialog::finished, this, &CpnDialogHandler::_dialogClosed);
        connect(dialog, &QObject::destroyed, this, &CpnDialogHandler::_dialogClosed);
    }
}

void CpnDialogHandler::addSource(QObject *source)
{
    connect(source, &QObject::destroyed, this, &CpnDialogHandler::_sourceDestroyedSlot);
}

void CpnDialogHandler::setMessage(const QString &message)
{
    m_message = message;
}

void CpnDialogHandler::setWarningEnabled(bool enabled)
{
    m_warningEnabled = enabled;
}

void CpnDialogHandler::_sourceDestroyedSlot()
{
    if (m_done)
        return;
    m_done = true;
    if (m_dialog) {
        if (m_warningEnabled) {
            // The box runs its own event loop, in which the dialog (and with
            // it the box, its child) or this handler may go away.
            QPointer<CpnDialogHandler> self(this);
            QPointer<QMessageBox> box =
                new QMessageBox(QMessageBox::Warning, tr("Warning"), m_message, QMessageBox::Ok,
                                m_dialog);
            box->setTextFormat(Qt::PlainText);
            box->exec();
            delete box.data();
            if (!self)
                return;
        }
        if (m_dialog)
            m_dialog->reject();
    }
    deleteLater();
}

void CpnDialogHandler::_dialogClosed()
{
    m_dialog = nullptr;
    deleteLater();
}

} // namespace Cpn
