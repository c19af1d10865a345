#include "ui/shell/licence_catalog.h"

#include <gtest/gtest.h>

#include "ui/shell/debian_copyright.h"

namespace vorq {
namespace {

// A machine-readable copyright file as packages install them, cut down: a header paragraph
// with a continued field and a comment, the package's own files, a corner of the source tree
// under another licence, and the licence spelt out in a paragraph of its own.
constexpr char kCopyright[] = R"(Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ejemplo
Files-Excluded: docs/rfc1234.txt
                tests/big
# Removed non-free files

Files: examples/*
Copyright: 2001 Someone Else
License: BSD-3-clause

Files: *
Copyright: 2016, 2018, Eric Example
	   2017, Jun Other <jun@example.org>
License: Expat

License: Expat
 Permission is hereby granted, free of charge, to any person
 obtaining a copy of this software.
 .
 THE SOFTWARE IS PROVIDED "AS IS".
)";

TEST(DebianCopyrightTest, ReadsTheHoldersOfThePackagesOwnFiles) {
  const QString text = QString::fromUtf8(kCopyright);
  ASSERT_TRUE(isMachineReadableCopyright(text));
  EXPECT_EQ(copyrightHolders(text), (QStringList{"2016, 2018, Eric Example", "2017, Jun Other <jun@example.org>"}));
}

TEST(DebianCopyrightTest, SpellsOutALicenceAsPlainText) {
  EXPECT_EQ(licenceText(QString::fromUtf8(kCopyright), QStringLiteral("Expat")),
            QStringLiteral("Permission is hereby granted, free of charge, to any person\n"
                           "obtaining a copy of this software.\n\n"
                           "THE SOFTWARE IS PROVIDED \"AS IS\"."));
  // Named in a files paragraph but not spelt out: there is no text to show.
  EXPECT_TRUE(licenceText(QString::fromUtf8(kCopyright), QStringLiteral("BSD-3-clause")).isEmpty());
}

TEST(DebianCopyrightTest, AFreeFormFileIsNotTakenForAMachineReadableOne) {
  const QString freeForm = QStringLiteral("This package was debianized by someone.\n\nCopyright:\n\n    1999 Author\n");
  EXPECT_FALSE(isMachineReadableCopyright(freeForm));
}

ComponentLicence licenceOf(const char* component) {
  for (const ComponentLicence& licence : componentLicences()) {
    if (licence.component == QLatin1String(component)) return licence;
  }
  ADD_FAILURE() << component << " is not listed";
  return {};
}

// On a build machine that has the packages' licence files, the page reads as a user expects:
// who holds the copyright, then the licence, and none of the packager's bookkeeping.
TEST(LicenceCatalogTest, ComponentsShowTheirLicenceTextNotThePackagersFile) {
  struct Expected {
    const char* component;
    const char* licenceText;
  };
  for (const Expected& expected :
       {Expected{"Qt", "GNU LESSER GENERAL PUBLIC LICENSE"},
        Expected{"libserialport", "GNU LESSER GENERAL PUBLIC LICENSE"}, Expected{"OpenSSL", "Apache License"},
        Expected{"simdjson", "Apache License"}, Expected{"libdeflate", "Permission is hereby granted"}}) {
    SCOPED_TRACE(expected.component);
    const ComponentLicence licence = licenceOf(expected.component);
    if (!licence.embedded) {
      EXPECT_TRUE(licence.text.contains(licence.licenceName));
      continue;  // this build had no copy of it to embed
    }
    EXPECT_TRUE(licence.text.startsWith(QStringLiteral("Copyright "))) << licence.text.left(80).toStdString();
    EXPECT_TRUE(licence.text.contains(QString::fromLatin1(expected.licenceText)));
    for (const char* bookkeeping : {"Files-Excluded:", "Files:", "Format:", "License:"}) {
      EXPECT_FALSE(licence.text.contains(QString::fromLatin1(bookkeeping))) << bookkeeping;
    }
  }
}

}  // namespace
}  // namespace vorq
