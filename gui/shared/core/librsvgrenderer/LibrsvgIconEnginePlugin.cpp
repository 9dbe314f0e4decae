/*
 * Creates a separate engine for each request; the caller owns it.
 */
#include "LibrsvgIconEnginePlugin.h"

#include "LibrsvgIconEngine.h"

QIconEngine *LibrsvgIconEnginePlugin::create(const QString &fileName)
{
    return new Cpn::LibrsvgIconEngine(fileName);
}
