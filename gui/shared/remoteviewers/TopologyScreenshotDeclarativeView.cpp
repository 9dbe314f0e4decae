#include "TopologyScreenshotDeclarativeView.h"

#include "MainAnchor.h"
#include "ScreenshotModel.h"
#include "ScreenshotModelProvider.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QResizeEvent>
#include <QSGRendererInterface>

namespace RemoteAccess
{

TopologyScreenshotDeclarativeView::TopologyScreenshotDeclarativeView(ScreenshotModel* model, QWidget* parent)
    : QQuickWidget(parent)
    , m_anchor(new MainAnchor(this))
    , m_model(model)
{
    m_anchor->setColor(QApplication::palette().color(QPalette::Active, QPalette::Base));
    rootContext()->setContextProperty(QStringLiteral("anchor"), m_anchor);
    rootContext()->setContextProperty(QStringLiteral("screenshotModel"), model);
    if (model)
        engine()->addImageProvider(QStringLiteral("modelProvider"), model->imageProvider());
    setSource(QUrl(QStringLiteral("qrc:/qml/remotedisplayscreenshotview.qml")));
    if (QQuickItem* root = rootObject())
        connect(root, SIGNAL(qmlSignalClicked(int)), this, SLOT(_clickedSlot(int)));
}

TopologyScreenshotDeclarativeView::~TopologyScreenshotDeclarativeView()
{
    // Qt Quick's software renderer deletes the textures of released images
    // when it draws its next frame: a view that has drawn its screenshots
    // empties its scene and draws once more, or their textures (and the
    // screenshots in them) would outlive it.
    const QSGRendererInterface* renderer = quickWindow() ? quickWindow()->rendererInterface() : nullptr;
    if (rootObject() && isVisible() && renderer && renderer->graphicsApi() == QSGRendererInterface::Software) {
        setSource(QUrl());
        grabFramebuffer();
    }
}

MainAnchor* TopologyScreenshotDeclarativeView::anchor() const
{
    return m_anchor;
}

void TopologyScreenshotDeclarativeView::_clickedSlot(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    Q_EMIT screenshotClicked(m_model->data(m_model->index(row, 0), ScreenshotModel::RoleId).toLongLong());
}

void TopologyScreenshotDeclarativeView::resizeEvent(QResizeEvent* event)
{
    m_anchor->setWidth(event->size().width());
    m_anchor->setHeight(event->size().height());
    QQuickWidget::resizeEvent(event);
}

} // namespace RemoteAccess
