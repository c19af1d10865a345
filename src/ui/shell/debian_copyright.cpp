#include "ui/shell/debian_copyright.h"

#include <QList>
#include <optional>

namespace vorq {
namespace {

struct Field {
  QString name;
  QString firstLine;
  QStringList continuation{};  // as written, without the leading space
};

using Paragraph = QList<Field>;

// Fields start at the line's first column; lines that start with a space or a tab continue the
// field above; blank lines end a paragraph; a line starting with "#" is a comment.
QList<Paragraph> paragraphsOf(const QString& text) {
  // It starts with one empty paragraph so the first field has a home. Blank lines open a new
  // paragraph only when the current one has fields, so runs of blank lines never leave empty
  // paragraphs.
  QList<Paragraph> paragraphs{Paragraph{}};
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (line.trimmed().isEmpty()) {
      if (!paragraphs.last().isEmpty()) paragraphs.append(Paragraph{});
      continue;
    }
    if (line.startsWith(QLatin1Char('#'))) continue;
    // line.front() is safe here because a line that trims to empty was already skipped.
    const bool continues = line.front() == QLatin1Char(' ') || line.front() == QLatin1Char('\t');
    if (continues) {
      // A continuation line before any field of the paragraph is dropped. mid(1) strips only the
      // first whitespace character, so deeper indentation is kept.
      if (!paragraphs.last().isEmpty()) paragraphs.last().last().continuation.append(line.mid(1));
      continue;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // A line with no colon (-1) or one starting with a colon (0) has no field name and is ignored.
    if (colon <= 0) continue;
    paragraphs.last().append(Field{.name = line.left(colon).trimmed(), .firstLine = line.mid(colon + 1).trimmed()});
  }
  if (paragraphs.last().isEmpty()) paragraphs.removeLast();
  return paragraphs;
}

std::optional<Field> fieldOf(const Paragraph& paragraph, const QString& name) {
  for (const Field& field : paragraph) {
    if (field.name.compare(name, Qt::CaseInsensitive) == 0) return field;
  }
  return std::nullopt;
}

}  // namespace

bool isMachineReadableCopyright(const QString& text) {
  return text.startsWith(QStringLiteral("Format:")) &&
         text.section(QLatin1Char('\n'), 0, 0).contains(u"copyright-format");
}

QStringList copyrightHolders(const QString& text) {
  for (const Paragraph& paragraph : paragraphsOf(text)) {
    const std::optional<Field> files = fieldOf(paragraph, QStringLiteral("Files"));
    if (!files || files->firstLine != QStringLiteral("*")) continue;
    const std::optional<Field> copyright = fieldOf(paragraph, QStringLiteral("Copyright"));
    if (!copyright) return {};
    QStringList holders;
    if (!copyright->firstLine.isEmpty()) holders.append(copyright->firstLine);
    for (const QString& line : copyright->continuation) {
      if (!line.trimmed().isEmpty()) holders.append(line.trimmed());
    }
    return holders;
  }
  return {};
}

QString licenceText(const QString& text, const QString& name) {
  for (const Paragraph& paragraph : paragraphsOf(text)) {
    const std::optional<Field> licence = fieldOf(paragraph, QStringLiteral("License"));
    // The name must match exactly, case included. A License field with only a short name and no
    // body is a reference to another paragraph, so it is skipped.
    if (!licence || licence->firstLine != name || licence->continuation.isEmpty()) continue;
    // A line holding a lone full stop stands for an empty line.
    QStringList lines;
    for (const QString& line : licence->continuation) {
      // For example, the body lines "Permission is granted", ".", "THE SOFTWARE" become two text
      // lines with an empty line between them.
      lines.append(line.trimmed() == QStringLiteral(".") ? QString() : line);
    }
    // Trimming the joined text drops blank lines at the start and end.
    return lines.join(QLatin1Char('\n')).trimmed();
  }
  return {};
}

}  // namespace vorq
