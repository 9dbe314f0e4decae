/*
 * Watches the viewport's resize events without consuming them and restarts a single-shot timer at
 * each real change of size. When the timer runs out, the view's own resized signal is emitted with
 * the last size recorded.
 */
#include "ScrollAreaResizeEater.h"

#include <RemoteView.h>

#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

namespace Cpn
{

ScrollAreaResizeEater::ScrollAreaResizeEater(QScrollArea* scrollArea, RemoteAccess::RemoteView* view)
    : QObject(scrollArea)
    , m_view(view)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    scrollArea->viewport()->installEventFilter(this);
    if (view) {
        connect(m_timer, &QTimer::timeout, view, [this] {
            if (m_view)
                Q_EMIT m_view->resized(m_lastSize);
        });
        connect(view, &QObject::destroyed, this, [this] { m_view = nullptr; });
    }
}

ScrollAreaResizeEater::~ScrollAreaResizeEater() = default;

bool ScrollAreaResizeEater::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        m_lastSize = resize->size();
        // Starting a running timer restarts it: changes at 0, 100 and 200 ms lead to one signal,
        // at about 500 ms.
        if (m_lastSize.width() > 0 && m_lastSize.height() > 0 && m_lastSize != resize->oldSize())
            m_timer->start(Delay);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Cpn
