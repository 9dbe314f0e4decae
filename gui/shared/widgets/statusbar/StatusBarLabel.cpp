/*
 * Sets up the label's frame and reserves room for a text by showing it briefly, taking the size
 * hint and restoring the old text.
 */
#include "StatusBarLabel.h"

namespace Cpn {

StatusBarLabel::StatusBarLabel(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(0);
}

StatusBarLabel::~StatusBarLabel() = default;

void StatusBarLabel::setMinimumSizeForText(const QString &text)
{
    const QString kept = this->text();
    setText(text);
    setMinimumSize(sizeHint());
    setText(kept);
}

} // namespace Cpn
