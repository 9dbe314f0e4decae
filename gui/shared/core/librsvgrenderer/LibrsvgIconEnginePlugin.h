#ifndef CPN_LIBRSVGICONENGINEPLUGIN_H
#define CPN_LIBRSVGICONENGINEPLUGIN_H

// The icon-engine plug-in that Qt asks for icons whose file suffix is
// "svgh". Linked statically: the program imports it before building icons.

#include <QIconEnginePlugin>

class LibrsvgIconEnginePlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QIconEngineFactoryInterface" FILE "LibrsvgIconEnginePlugin.json")

public:
    QIconEngine *create(const QString &fileName) override;
};

#endif // CPN_LIBRSVGICONENGINEPLUGIN_H
