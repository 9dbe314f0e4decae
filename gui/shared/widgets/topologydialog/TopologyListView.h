// The tile view of the topology catalog dialog: a press on empty space
// clears the selection.
#ifndef CPN_TOPOLOGYLISTVIEW_H
#define CPN_TOPOLOGYLISTVIEW_H

#include <QListView>

namespace Cpn
{

class TopologyListView : public QListView
{
    Q_OBJECT

public:
    explicit TopologyListView(QWidget* parent = nullptr);
    ~TopologyListView() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYLISTVIEW_H
