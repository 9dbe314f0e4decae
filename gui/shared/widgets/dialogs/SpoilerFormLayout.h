#ifndef CPN_SPOILERFORMLAYOUT_H
#define CPN_SPOILERFORMLAYOUT_H

#include <QVBoxLayout>

namespace Cpn {

// Vertical layout of label rows: every row that is a QHBoxLayout of at least
// two items starting with a QLabel gets its label fixed to the widest
// label's preferred width, so that the fields line up.
class SpoilerFormLayout : public QVBoxLayout
{
    Q_OBJECT

public:
    explicit SpoilerFormLayout(QWidget *parent);

    void invalidate() override;
};

} // namespace Cpn

#endif // CPN_SPOILERFORMLAYOUT_H
