#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Failed expectations print Qt texts as text rather than as bytes. Found by argument-dependent
// lookup, so they live in Qt's (global) namespace.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype index = 0; index < texts.size(); ++index) {
    *out << (index == 0 ? "" : ", ") << '"' << texts[index].toStdString() << '"';
  }
  *out << '}';
}
