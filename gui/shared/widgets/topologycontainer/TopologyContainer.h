// The page of one open topology in the workspace: a stack whose page 0 is
// the topology's editor area, page 1 the mosaic of its consoles when the
// mosaic is on, then one page per console opened on one of its entities, in
// opening order. Tab i of the topology's console tab bar shows page i. While
// a console page is shown, application shortcuts leave the keys to the
// console.
#ifndef CPN_TOPOLOGYCONTAINER_H
#define CPN_TOPOLOGYCONTAINER_H

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace Ui
{
class TopologyContainer;
}

namespace RemoteAccess
{
class RemoteView;
class ScreenshotModel;
class TopologyScreenshotDeclarativeView;
} // namespace RemoteAccess

namespace Cpn
{

class TopologyTabBarContent;
class TopologyViewArea;

class TopologyContainer : public QWidget
{
    Q_OBJECT

public:
    TopologyContainer(TopologyViewArea* viewArea, bool mosaicEnabled, TopologyTabBarContent* tabBarContent,
                      QWidget* parent = nullptr);
    ~TopologyContainer() override;

    TopologyViewArea* topologyViewArea() const;
    // The topology's UUID as it is now (a topology saved under a new UUID
    // keeps its container).
    QString topologyUuid() const;
    bool isMosaicEnabled() const;
    TopologyTabBarContent* tabBarContent() const;
    int pageCount() const;
    QWidget* page(int index) const;
    int currentPageIndex() const;
    RemoteAccess::ScreenshotModel* screenshotModel() const;
    RemoteAccess::TopologyScreenshotDeclarativeView* mosaicView() const;

    // Takes a console view out of the scroll area that shows it, before it
    // moves to another one.
    static void releaseView(QWidget* view);

Q_SIGNALS:
    void remoteViewClosed(qlonglong id);
    // A console of one of this topology's entities got its page; the area
    // passes it on as its own remoteDisplayOpened.
    void remoteDisplayOpened(qlonglong id);
    // The console asked to be shown full screen.
    void fullscreenTabRequested(qlonglong id);

public Q_SLOTS:
    void currentIndexChangedSlot(int index, qlonglong entityId);
    void attachEntityToTab(qlonglong entityId, int tabId);
    void removeTab(int index);
    void _connectionOpenedSlot(qlonglong id);
    void _connectionEndedSlot(qlonglong id);
    void _entityStatusUndefinedSlot(qlonglong entityId);
    void _entityStatusStoppedSlot(qlonglong entityId);
    void _errorMessageSlot(qlonglong id, QString message);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ownsEntity(qlonglong id) const;

    Ui::TopologyContainer* ui;
    QPointer<TopologyViewArea> m_viewArea;
    RemoteAccess::TopologyScreenshotDeclarativeView* m_mosaicView = nullptr;
    RemoteAccess::ScreenshotModel* m_screenshotModel = nullptr;
    bool m_mosaicEnabled;
    QPointer<TopologyTabBarContent> m_tabBarContent;
    QString m_topologyUuid;
    // The views this container made, by connection id: they go when their
    // connection ends.
    QHash<qlonglong, QPointer<RemoteAccess::RemoteView>> m_views;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYCONTAINER_H
