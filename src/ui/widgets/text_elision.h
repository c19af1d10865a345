#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Wrapping a text into a fixed width for cells and cards that must keep their size whatever
// the text: words wrap at spaces (or anywhere, for a long file name without spaces), and when
// the lines run out the last one ends in an ellipsis.

namespace vorq {

// The lines of `text` at `width` logical pixels in `font`: at most `maxLines` (0 means no
// limit), the last one elided with "…" when the rest does not fit. Never empty for a
// non-empty text.
[[nodiscard]] QStringList wrapAndElide(const QString& text, const QFont& font, int width, int maxLines);

}  // namespace vorq
