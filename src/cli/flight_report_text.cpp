/*
 * Renders one session's FlightAnalysis as Spanish text on a stream. printFlightReport writes a
 * header line with the session id, clock duration and sample count, then calls one printer per
 * figure group in a fixed order, and each printer writes its own heading and lines. The optional
 * groups (tracking, spool-up, optical, governor, oscillation) print kNoFigure, often with a short
 * reason, when absent. Throttle, link, phases and faults always print their heading. Number
 * formatting comes from the analysis text helpers such as clockText, rpmText and shareText, so
 * units and placeholders follow those helpers.
 */
#include "cli/flight_report_text.h"

#include "analysis/analysis_text.h"

namespace vorq::cli {
namespace {

using namespace vorq::analysis;

// Suffix for a figure that may carry a time: " a " plus the clock text, or nothing when no time
// was recorded, so the line reads either "figure a time" or just the figure.
std::string atText(std::optional<std::int64_t> microseconds) {
  return microseconds ? " a " + clockText(*microseconds) : "";
}

void printPhases(std::ostream& out, const std::vector<FlightPhase>& phases) {
  out << "Fases:";
  // An empty phase list stays on the heading line with the no-figure mark; otherwise each phase
  // gets its own indented line below the heading.
  if (phases.empty()) {
    out << " " << kNoFigure << "\n";
    return;
  }
  out << "\n";
  for (const FlightPhase& phase : phases) {
    // The singular "muestra" is used only for exactly one sample; zero takes the plural.
    out << "  " << clockText(phase.startUs) << "–" << clockText(phase.endUs) << "  " << phase.label << " ("
        << phase.samples << (phase.samples == 1 ? " muestra" : " muestras") << ")\n";
  }
}

void printTracking(std::ostream& out, const std::optional<TrackingFigures>& tracking) {
  // Absent tracking figures are explained as a lack of stable flight to measure against.
  if (!tracking) {
    out << "Seguimiento de las RPM: " << kNoFigure << " (sin vuelo estable)\n";
    return;
  }
  // The 0.75 and 1.25 limits appear only as text here; nothing in this function compares the
  // ratios against them.
  out << "Seguimiento de las RPM (vuelo estable, " << tracking->samples << " muestras):\n"
      << "  Error medio " << rpmText(tracking->meanErrorRpm) << " · error RMS " << rpmText(tracking->rmsErrorRpm)
      << "\n"
      << "  Peor caída " << rpmText(tracking->maxDroopRpm) << atText(tracking->maxDroopAtUs) << " · mayor exceso "
      << rpmText(tracking->maxOverspeedRpm) << atText(tracking->maxOverspeedAtUs) << "\n"
      << "  Dentro de ± 1 %: " << shareText(tracking->within1Percent)
      << " · dentro de ± 2 %: " << shareText(tracking->within2Percent) << "\n"
      << "  Relación medida/objetivo de " << decimalText(tracking->minRatio, 3) << " a "
      << decimalText(tracking->maxRatio, 3) << " (el temporizador falla por debajo de 0.75 y por encima de 1.25)\n";
}

void printSpoolUp(std::ostream& out, const std::optional<SpoolUpFigures>& spoolUp) {
  if (!spoolUp) {
    out << "Arranque: " << kNoFigure << "\n";
    return;
  }
  out << "Arranque desde " << clockText(spoolUp->startUs) << " hacia " << rpmText(spoolUp->targetRpm) << ":\n"
      << "  Subida del 10 al 90 %: " << secondsText(spoolUp->riseTimeUs)
      << " · sobreimpulso: " << percentText(spoolUp->overshootPercent) << " · estable (± 2 %) tras "
      << secondsText(spoolUp->settlingTimeUs) << "\n";
}

// The throttle group is not optional, so unlike the optional groups there is no absent branch;
// each figure is left to dshotText and shareText to render.
void printThrottle(std::ostream& out, const ThrottleFigures& throttle) {
  out << "Acelerador (DShot):\n"
      << "  Límite " << dshotText(throttle.limitDshot) << " · máximo " << dshotText(throttle.maxCommandDshot)
      << " · p95 en vuelo estable " << dshotText(throttle.p95CommandDshot) << " · margen "
      << dshotText(throttle.headroomDshot) << " · saturado " << shareText(throttle.saturatedFraction) << "\n";
}

// Link counters may be absent one by one: an absent counter prints kNoFigure, while zero prints as
// "0", not as missing.
std::string countText(std::optional<std::int64_t> count) {
  return count ? std::to_string(*count) : kNoFigure;
}

void printLink(std::ostream& out, const LinkFigures& link) {
  out << "Enlace con la ESC:\n"
      << "  Tramas válidas " << countText(link.validFrames) << " · errores CRC " << countText(link.crcErrors)
      << " · sin respuesta " << countText(link.noResponse) << " · tasa de errores " << shareText(link.errorRate) << "\n"
      << "  Tramas perdidas " << countText(link.sequenceGaps) << " · mayor hueco entre muestras "
      << secondsText(link.longestGapUs) << "\n";
}

// The agreement verdict selects one of two closing lines, and the disagreeing one names pole count
// or a slipping sensor as things to check.
void printOptical(std::ostream& out, const std::optional<OpticalFigures>& optical) {
  if (!optical) {
    out << "Sensor óptico: " << kNoFigure << "\n";
    return;
  }
  out << "Sensor óptico (" << optical->samples << " muestras):\n"
      << "  Desviación mediana " << percentText(optical->medianDeviationPercent) << " · p95 "
      << percentText(optical->p95DeviationPercent) << "\n"
      << (optical->agrees ? "  Coincide con las RPM de la ESC\n"
                          : "  No coincide con las RPM de la ESC: revisa el número de polos o si el sensor patina\n");
}

// The degraded-mode time is a separate figure, printed after the fault list whether or not any
// fault occurred.
void printFaults(std::ostream& out, const std::vector<FaultEvent>& faults, std::int64_t degradedUs) {
  out << "Fallos:";
  if (faults.empty()) {
    out << " ninguno\n";
  } else {
    out << "\n";
    for (const FaultEvent& fault : faults) {
      out << "  " << clockText(fault.atUs) << "  " << fault.label << "\n";
    }
  }
  out << "Tiempo en modo degradado: " << secondsText(degradedUs) << "\n";
}

void printGovernor(std::ostream& out, const std::optional<GovernorFigures>& governor) {
  if (!governor) {
    out << "Governor: " << kNoFigure << " (no estuvo activo en vuelo estable)\n";
    return;
  }
  out << "Governor: activo " << shareText(governor->activeFraction) << " del vuelo estable · salida media "
      << dshotText(governor->meanOutputDshot) << " · |P| medio " << decimalText(governor->meanAbsProportional, 1)
      << " · I medio " << decimalText(governor->meanIntegral, 1) << "\n";
}

void printOscillation(std::ostream& out, const std::optional<OscillationFigures>& oscillation) {
  out << "Oscilación: ";
  if (!oscillation) {
    // The 10 s of stable flight is stated in the text only; this function does not check it.
    out << kNoFigure << " (hacen falta 10 s de vuelo estable)\n";
    return;
  }
  out << decimalText(oscillation->frequencyHz, 2) << " Hz de " << rpmText(oscillation->amplitudeRpm)
      << " de amplitud\n";
}

}  // namespace

// Header first, then the groups in the order below. Each printer ends its own lines with a
// newline, so reordering the calls only reorders the sections.
void printFlightReport(std::ostream& out, const VorqTelemetrySession& session, const FlightAnalysis& analysis) {
  out << "Sesión " << session.id << " · " << clockText(session.duration.count()) << " · " << session.samples.size()
      << " muestras\n";
  printPhases(out, analysis.phases);
  printTracking(out, analysis.tracking);
  printSpoolUp(out, analysis.spoolUp);
  printThrottle(out, analysis.throttle);
  printLink(out, analysis.link);
  printOptical(out, analysis.optical);
  printFaults(out, analysis.faults, analysis.degradedUs);
  printGovernor(out, analysis.governor);
  printOscillation(out, analysis.oscillation);
}

}  // namespace vorq::cli
