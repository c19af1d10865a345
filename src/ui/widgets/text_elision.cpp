/*
 * Lays out the simplified text with QTextLayout at a fixed width and takes each line's slice of
 * the text, trimmed. This continues until the lines run out or the last allowed line is reached.
 * That line takes the whole remainder and is elided if it is too wide.
 */
#include "ui/widgets/text_elision.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace vorq {

QStringList wrapAndElide(const QString& text, const QFont& font, int width, int maxLines) {
  const QString simplified = text.simplified();
  if (simplified.isEmpty()) return {};

  QTextLayout layout(simplified, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  const QFontMetricsF metrics(font);
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // With maxLines 2 this branch runs for the second line; with maxLines 0 it never runs.
    if (maxLines > 0 && lines.size() == maxLines - 1) {
      // The last allowed line takes everything that is left, cut to fit.
      const QString rest = simplified.mid(line.textStart());
      const bool fits = metrics.horizontalAdvance(rest) <= width;
      lines.append(fits ? rest : metrics.elidedText(rest, Qt::ElideRight, width));
      break;
    }
    lines.append(simplified.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

}  // namespace vorq
