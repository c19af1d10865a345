#pragma once

#include <QString>

// The theme's typeface, Montserrat, embedded into the program when the build found it. Drawing
// code asks for the family here and hands it on explicitly, so a picture drawn without a window
// uses the same letters as the window.

namespace vorq {

// True when this build embeds the Montserrat files.
[[nodiscard]] bool embeddedFontAvailable();

// Registers the embedded font files with the application's font database, once (a
// QGuiApplication must exist). Returns whether Montserrat is now available.
bool registerEmbeddedFont();

// The family text is drawn in: Montserrat once registered, the platform's default otherwise.
[[nodiscard]] QString themeFontFamily();

}  // namespace vorq
