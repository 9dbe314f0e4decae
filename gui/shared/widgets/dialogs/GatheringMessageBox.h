#ifndef CPN_GATHERINGMESSAGEBOX_H
#define CPN_GATHERINGMESSAGEBOX_H

#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

namespace Cpn {

// A critical box that does not wait for an answer and gathers the failures
// that arrive while it is open: one command on many objects, or commands
// in a row, give one box. Its text is plain, whatever the server wrote.
class GatheringMessageBox
{
public:
    /// Adds `text` to the box held by `box` when it is open (after
    /// `separator`, and brings it forward); otherwise opens a new box titled
    /// `title`, named "requestFailureBox", and keeps it in `box`. While a
    /// dialog is modal the box belongs to it, so that it can be closed.
    static void show(QPointer<QMessageBox> &box, QWidget *parent, const QString &title, const QString &text,
                     const QString &separator);
};

} // namespace Cpn

#endif // CPN_GATHERINGMESSAGEBOX_H
