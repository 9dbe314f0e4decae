/*
 * Opens a non-blocking error box, or extends the one the caller still has open.
 */
#include "GatheringMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace Cpn {

void GatheringMessageBox::show(QPointer<QMessageBox> &box, QWidget *parent, const QString &title,
                               const QString &text, const QString &separator)
{
    if (box && box->isVisible()) {
        box->setText(box->text() + separator + text);
        box->raise();
        return;
    }
    QWidget *owner = QApplication::activeModalWidget();
    auto *opened = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, owner ? owner : parent);
    opened->setObjectName(QStringLiteral("requestFailureBox"));
    opened->setTextFormat(Qt::PlainText);
    // Closing deletes the box, which clears the caller's QPointer, so the next failure opens a new
    // box instead of touching a dead one.
    opened->setAttribute(Qt::WA_DeleteOnClose);
    opened->setWindowModality(Qt::NonModal);
    box = opened;
    opened->show();
}

} // namespace Cpn
