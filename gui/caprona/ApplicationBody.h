#ifndef CPN_APPLICATIONBODY_H
#define CPN_APPLICATIONBODY_H

#include <QPalette>
#include <QString>

class QApplication;

namespace Cpn {

// The body of the application process: sets the application up, shows the
// main window, runs the Qt event loop and tears everything down. Returns the
// event loop's result.
int runApplication(int argc, char **argv);

// The dark palette of the client, built on the current application palette.
QPalette createApplicationPalette();

// The version, followed by " (rev <revision>)" when the revision is known.
QString applicationVersionText(const QString &version, const QString &revision);
// Registers the IBM Plex fonts of the resources with Qt and, through a copy
// in the per-user cache folder, with fontconfig, which librsvg uses for the
// text of SVG graphics.
void installApplicationFonts();

// The application version text of the platform library's version record,
// which the window title and the About box show.
QString recordedApplicationVersion();

// Installs the GUI's translator ("caprona_") and that of the texts shared with
// the platform ("vsrcommon_") from the compiled-in catalogues, for the language
// of the settings ("Korrin" / "Lang"). Needs the framework's application object.
void installApplicationTranslators();

// The client's look: the "fusion" style, its palette, the style sheet of the
// resources and the IBM Plex fonts.
void installApplicationLook(QApplication *application);

// Applies the ";"-separated logging filter rules of the "LogFilter" setting;
// an empty value changes nothing.
void applyLogFilter(const QString &logFilter);

} // namespace Cpn

#endif // CPN_APPLICATIONBODY_H
