#pragma once

#include <functional>

class QWidget;

namespace vorq {

class LiveSession;

// What the user is about to do that would lose an unsaved recording.
enum class RecordingLoss {
  quitting,  // leaving the program
  clearing,  // emptying the chart and the recording, or starting the source anew
};

// Runs `proceed` at once when the recording holds nothing unsaved. Otherwise asks "Hay una
// sesión grabada sin guardar": "Guardar" saves first and proceeds only once the file is in
// place; the plain answer drops the recording (and its recovery journal) and proceeds;
// "Cancelar" does nothing. Returns at once; the answer comes later.
void guardUnsavedRecording(QWidget* parent, LiveSession& live, RecordingLoss loss, std::function<void()> proceed);

}  // namespace vorq
