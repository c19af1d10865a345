#pragma once

#include <QString>
#include <QStringList>

// Reading the machine-readable copyright files that Debian packages install: who holds the
// copyright of the package's own files, and the full text of a licence the file spells out.
// These files are written for packagers; the licence page shows what a user expects instead.

namespace vorq {

// Whether `text` is in the machine-readable format (its first field names the format).
[[nodiscard]] bool isMachineReadableCopyright(const QString& text);

// The holders named for the package's own files ("Files: *"), one per line as written.
[[nodiscard]] QStringList copyrightHolders(const QString& text);

// The full text of the licence `name` ("Expat") as the file spells it out in a paragraph of its
// own, laid out as plain text; empty when the file does not spell it out.
[[nodiscard]] QString licenceText(const QString& text, const QString& name);

}  // namespace vorq
