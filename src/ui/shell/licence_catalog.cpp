#include "ui/shell/licence_catalog.h"

#include <QFile>
#include <mutex>

#include "ui/assets.h"
#include "ui/shell/debian_copyright.h"

// Q_INIT_RESOURCE must be expanded outside any namespace; calling it also keeps the linker
// from dropping the resource object of this static library.
static void registerVorqLicencesResource() {
  Q_INIT_RESOURCE(vorq_licences);
}

namespace vorq {
namespace {

const QString kApache = QStringLiteral(":/vorq/licenses/common/Apache-2.0");
const QString kLgpl3 = QStringLiteral(":/vorq/licenses/common/LGPL-3");
const QString kGpl3 = QStringLiteral(":/vorq/licenses/common/GPL-3");

QString package(const char* name) {
  return QStringLiteral(":/vorq/licenses/packages/") + QString::fromLatin1(name);
}

// "Copyright 2016-2022 The Qt Company Ltd.", one holder a line.
QString copyrightLines(const QStringList& holders) {
  QStringList lines;
  for (const QString& holder : holders) {
    const bool marked = holder.startsWith(QStringLiteral("Copyright"), Qt::CaseInsensitive) ||
                        holder.startsWith(QChar(0x00A9)) ||
                        holder.startsWith(QStringLiteral("(C)"), Qt::CaseInsensitive);
    lines.append(marked ? holder : QStringLiteral("Copyright ") + holder);
  }
  return lines.join(QLatin1Char('\n'));
}

QString readResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

const QList<LicenceSource>& licenceSources() {
  // The LGPL is the GPL with extra permissions, so its text needs the GPL's beside it.
  static const QList<LicenceSource> sources{
      {"Qt", "GNU LGPL 3.0", package("qt"), {kLgpl3, kGpl3}},
      {"Qt SVG", "GNU LGPL 3.0", package("qt-svg"), {kLgpl3, kGpl3}},
      {"libzip", "BSD 3-Clause", package("libzip")},
      {"OpenSSL", "Apache License 2.0", package("openssl"), {kApache}},
      {"simdjson", "Apache License 2.0", package("simdjson"), {kApache}},
      {"libserialport", "GNU LGPL 3.0", package("libserialport"), {kLgpl3, kGpl3}},
      {"libdeflate", "MIT", package("libdeflate"), {}, "Expat"},
      {"Montserrat", "SIL Open Font License 1.1", QStringLiteral(":/vorq/licenses/montserrat/LICENSE_FONT")},
      {"Material Design Icons", "Apache License 2.0", QStringLiteral(":/vorq/licenses/material-icons/LICENSE")},
  };
  return sources;
}

ComponentLicence loadLicence(const LicenceSource& source) {
  static std::once_flag registered;
  std::call_once(registered, registerVorqLicencesResource);
  initAssets();

  ComponentLicence licence{.component = QString::fromUtf8(source.component),
                           .licenceName = QString::fromUtf8(source.licenceName)};
  // Without the component's own file the licence texts alone would not say whose they are.
  const QString own = readResource(source.copyrightResource);
  if (own.isEmpty()) {
    licence.text = QStringLiteral(
                       "%1 se distribuye bajo la licencia %2. El texto completo de la licencia no se "
                       "incluyó en esta compilación.")
                       .arg(licence.component, licence.licenceName);
    return licence;
  }
  QStringList texts;
  for (const QString& resource : source.licenceResources) {
    const QString text = readResource(resource);
    if (!text.isEmpty()) texts.append(text.trimmed());
  }
  QStringList parts;
  if (isMachineReadableCopyright(own)) {
    // A packager's file lists excluded files and every corner of the source tree; the user
    // wants who holds the copyright and the licence itself.
    if (texts.isEmpty() && source.spelledOutLicence != nullptr) {
      const QString spelledOut = licenceText(own, QString::fromUtf8(source.spelledOutLicence));
      if (!spelledOut.isEmpty()) texts.append(spelledOut);
    }
    const QStringList holders = copyrightHolders(own);
    if (texts.isEmpty()) {
      parts.append(own.trimmed());
    } else if (!holders.isEmpty()) {
      parts.append(copyrightLines(holders));
    }
  } else {
    parts.append(own.trimmed());
  }
  parts.append(texts);
  licence.text = parts.join(QStringLiteral("\n\n") + QString(72, QLatin1Char('-')) + QStringLiteral("\n\n"));
  licence.embedded = true;
  return licence;
}

QList<ComponentLicence> componentLicences() {
  QList<ComponentLicence> licences;
  for (const LicenceSource& source : licenceSources()) licences.append(loadLicence(source));
  return licences;
}

}  // namespace vorq
