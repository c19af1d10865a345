// Qt's own dialogs and menus in the station's language.
#include "ui/shell/qt_spanish_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

#include "qt_printers.h"

namespace vorq::testing {
namespace {

TEST(QtSpanishTextsTest, TheFileDialogAndTheTextMenusSpeakSpanish) {
  const bool installed = installQtSpanishTexts(*QCoreApplication::instance());
#ifdef _WIN32
  // A cross-built test program has no translations folder beside it; the package has one.
  if (!installed) GTEST_SKIP() << "no translations folder beside the test program";
#endif
  ASSERT_TRUE(installed) << "scripts/setup installs Qt's translations (qt6-translations-l10n)";
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nombre de fichero:"));
  EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copiar"));

  // A save dialog as the station opens it: its buttons read in Spanish.
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList buttons;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    buttons << button->text();
  }
  EXPECT_TRUE(buttons.contains(QStringLiteral("&Guardar")) || buttons.contains(QStringLiteral("Guardar")))
      << buttons.join(u", ").toStdString();
}

}  // namespace
}  // namespace vorq::testing
