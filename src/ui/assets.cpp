#include "ui/assets.h"

#include <QFile>
#include <mutex>

#include "look/embedded_font.h"

#ifndef VORQ_HAS_ASSETS
#define VORQ_HAS_ASSETS 0
#endif

#if VORQ_HAS_ASSETS
// Q_INIT_RESOURCE must be expanded outside any namespace. Calling it also keeps the linker from
// dropping the resource object, which lives in a static library nobody else references.
static void registerVorqAssetsResource() {
  Q_INIT_RESOURCE(vorq_assets);
}
#endif

namespace vorq {

void initAssets() {
#if VORQ_HAS_ASSETS
  static std::once_flag once;
  std::call_once(once, registerVorqAssetsResource);
#endif
}

bool assetsAvailable() {
  initAssets();
  return QFile::exists(iconResourcePath(QStringLiteral("science"))) && embeddedFontAvailable();
}

QString iconResourcePath(const QString& iconFileName) {
  return QStringLiteral(":/vorq/icons/%1.svg").arg(iconFileName);
}

QList<BundledLicence> bundledLicences() {
  initAssets();
  const QList<BundledLicence> all{
      {QStringLiteral("Material Design Icons"), QStringLiteral(":/vorq/licenses/material-icons/LICENSE")},
      {QStringLiteral("Montserrat (paquete de fuentes)"), QStringLiteral(":/vorq/licenses/montserrat/LICENSE")},
      {QStringLiteral("Montserrat (fuente, SIL Open Font License)"),
       QStringLiteral(":/vorq/licenses/montserrat/LICENSE_FONT")},
  };
  QList<BundledLicence> present;
  for (const auto& licence : all) {
    if (QFile::exists(licence.resourcePath)) present.append(licence);
  }
  return present;
}

}  // namespace vorq
