// What a field builder of a property page made: the row's own horizontal
// layout (null when the row went straight into the page's form), the editor
// and the row's label (null without a label text). The slider builder also
// gives its slider.
#ifndef CPN_FIELDROW_H
#define CPN_FIELDROW_H

class QHBoxLayout;
class QLabel;
class QSlider;

namespace Cpn
{

template <typename Editor>
struct FieldRow
{
    QHBoxLayout* layout = nullptr;
    Editor* editor = nullptr;
    QLabel* label = nullptr;
    QSlider* slider = nullptr;
};

} // namespace Cpn

#endif // CPN_FIELDROW_H
