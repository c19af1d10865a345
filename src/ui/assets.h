#pragma once

#include <QList>
#include <QString>

// The icons and the licence texts embedded into the program as Qt resources.
// They are optional at build time: every user of an asset asks whether it is there and falls
// back to the default font or the style's standard icons when it is not.

namespace vorq {

// Registers the embedded resources once; safe to call any number of times.
void initAssets();

// True when the program was built with the embedded icons and font (see look/).
[[nodiscard]] bool assetsAvailable();

// Resource path of a Material icon by its file name ("science"), whether present or not.
[[nodiscard]] QString iconResourcePath(const QString& iconFileName);

// A licence text that ships with a bundled component, for the about box's licence page.
struct BundledLicence {
  QString component;     // what the user recognises: "Material Design Icons", "Montserrat"
  QString resourcePath;  // ":/vorq/licenses/..."
};

// The licence texts present in this build (empty without embedded assets).
[[nodiscard]] QList<BundledLicence> bundledLicences();

}  // namespace vorq
