#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The components the program is built from and their licence texts, for the about box's licence
// page. The texts are embedded at build time; a component whose text could not be embedded gets
// a short notice naming its licence, so the page is never silently incomplete.

namespace vorq {

struct ComponentLicence {
  QString component{};    // "Qt", "OpenSSL", "Montserrat"
  QString licenceName{};  // "GNU LGPL 3.0", "SIL Open Font License 1.1"
  QString text{};         // the embedded texts, or the notice
  bool embedded = false;
};

struct LicenceSource {
  const char* component;
  const char* licenceName;
  // The component's copyright file: a package's machine-readable one, read for the copyright
  // holders, or a plain licence file shown as it is.
  QString copyrightResource;
  // The full licence texts shown after the holders, in order (the LGPL needs the GPL beside
  // it). Those that are present are shown.
  QStringList licenceResources{};
  // When no text above is given: the licence's name in the machine-readable file, which then
  // spells the text out itself ("Expat").
  const char* spelledOutLicence = nullptr;
};

// Every component the program uses, in the order the licence page lists them.
[[nodiscard]] const QList<LicenceSource>& licenceSources();

[[nodiscard]] ComponentLicence loadLicence(const LicenceSource& source);
[[nodiscard]] QList<ComponentLicence> componentLicences();

}  // namespace vorq
