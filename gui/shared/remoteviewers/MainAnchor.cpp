/*
 * Keeps the three values behind the properties; a setter stores its value before it raises the
 * signal, so a binding that reads the property during the signal already gets the new one.
 */
#include "MainAnchor.h"

namespace RemoteAccess
{

MainAnchor::MainAnchor(QObject* parent)
    : QObject(parent)
{ }

MainAnchor::~MainAnchor() = default;

QColor MainAnchor::color() const
{
    return m_color;
}

void MainAnchor::setColor(const QColor& color)
{
    m_color = color;
    Q_EMIT colorChanged();
}

int MainAnchor::width() const
{
    return m_width;
}

void MainAnchor::setWidth(int width)
{
    m_width = width;
    Q_EMIT widthChanged();
}

int MainAnchor::height() const
{
    return m_height;
}

void MainAnchor::setHeight(int height)
{
    m_height = height;
    Q_EMIT heightChanged();
}

} // namespace RemoteAccess
