#include "CpnDialogHandler.h"

#include <QDialog>
#include <QMessageBox>

namespace Cpn {

CpnDialogHandler::CpnDialogHandler(QObject *source, QDialog *dialog, QObject *parent)
    : CpnDialogHandler(QList<QObject *>{source}, dialog, parent)
{
}

CpnDialogHandler::CpnDialogHandler(const QList<QObject *> &sources, QDialog *dialog, QObject *parent)
    : QObject(parent)
    , m_dialog(dialog)
    , m_message(tr("Source was deleted. Operation aborted."))
{
    for (QObject *source : sources)
        addSource(source);
    if (dialog) {
        connect(dialog, &QDialog::finished, this, &CpnDialogHandler::_dialogClosed);
        connect(dialog, &QObject::destroyed, this, &CpnDialogHandler::_dialogClosed);
    }
}

void CpnDialogHandler::addSource(QObject *source)
{
    // Queued: the warning box must not run inside the source's destructor,
    // while the object and those around it are half torn down.
    if (source)
        connect(source, &QObject::destroyed, this, &CpnDialogHandler::_sourceDestroyedSlot,
                Qt::QueuedConnection);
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
