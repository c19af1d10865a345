#pragma once

class QCoreApplication;

namespace vorq {

// Qt's own widgets (the file dialogs, the context menus of text fields and scroll bars) speak
// English unless they are given Qt's Spanish translation. It is looked for next to the program
// first (a Windows install carries it in translations/), then in Qt's own folder. Returns
// whether one was found and installed; without it those few texts stay in English.
bool installQtSpanishTexts(QCoreApplication& application);

}  // namespace vorq
