// A button of the topology tool bar, a class of its own so that the
// application style sheet can address these buttons by type.
#ifndef CPN_TOPOLOGYTOOLBARBUTTON_H
#define CPN_TOPOLOGYTOOLBARBUTTON_H

#include <QToolButton>

namespace Cpn
{

class TopologyToolBarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TopologyToolBarButton(QWidget* parent = nullptr);
    ~TopologyToolBarButton() override;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYTOOLBARBUTTON_H
