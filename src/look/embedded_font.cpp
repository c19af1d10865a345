#include "look/embedded_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <mutex>

#ifndef VORQ_HAS_FONTS
#define VORQ_HAS_FONTS 0
#endif

#if VORQ_HAS_FONTS
// Q_INIT_RESOURCE must be expanded outside any namespace. Calling it also keeps the linker from
// dropping the resource object, which lives in a static library nobody else references.
static void registerVorqFontsResource() {
  Q_INIT_RESOURCE(vorq_fonts);
}
#endif

namespace vorq {
namespace {

const QString kFontFamily = QStringLiteral("Montserrat");

// One file per weight the type scale uses (400, 500, 600, 700).
const QStringList& fontResourcePaths() {
  static const QStringList paths{
      QStringLiteral(":/vorq/fonts/Montserrat_400Regular.ttf"), QStringLiteral(":/vorq/fonts/Montserrat_500Medium.ttf"),
      QStringLiteral(":/vorq/fonts/Montserrat_600SemiBold.ttf"), QStringLiteral(":/vorq/fonts/Montserrat_700Bold.ttf")};
  return paths;
}

void initFontResource() {
#if VORQ_HAS_FONTS
  static std::once_flag once;
  std::call_once(once, registerVorqFontsResource);
#endif
}

}  // namespace

bool embeddedFontAvailable() {
  initFontResource();
  return QFile::exists(fontResourcePaths().front());
}

bool registerEmbeddedFont() {
  static const bool registered = [] {
    if (!embeddedFontAvailable()) return false;
    bool loaded = false;
    for (const QString& path : fontResourcePaths()) {
      const int id = QFontDatabase::addApplicationFont(path);
      if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kFontFamily)) loaded = true;
    }
    return loaded;
  }();
  return registered;
}

QString themeFontFamily() {
  return registerEmbeddedFont() ? kFontFamily : QFont().family();
}

}  // namespace vorq
