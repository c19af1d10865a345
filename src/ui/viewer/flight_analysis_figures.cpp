/*
 * Turns a FlightAnalysis into the labelled, explained strings that the analysis card shows, and
 * decides which of them an audience sees. flightAnalysisFigures() builds the whole list in display
 * order, headline figures first. A figure whose source group is absent gets the shared kNoFigure
 * text in place of a number. Number formatting comes from the analysis text helpers. The code here
 * only joins their results and converts them to QString. phaseSummary() and opticalWarning()
 * supply the card's two free-text lines.
 */
#include "ui/viewer/flight_analysis_figures.h"

#include <QStringList>

#include "analysis/analysis_text.h"

namespace vorq {
namespace {

using namespace vorq::analysis;

// Converts with QString::fromStdString, which reads the std::string as UTF-8.
QString text(const std::string& value) {
  return QString::fromStdString(value);
}

// Without a time, only the RPM text is returned. With a time, " a " and the clock text are
// appended, so the result reads as the RPM at that moment in the session.
QString rpmAt(double rpm, std::optional<std::int64_t> atUs) {
  return text(rpmText(rpm) + (atUs ? " a " + clockText(*atUs) : ""));
}

// Only the first fault is named, and the rest are counted. Three faults give the first label
// followed by " y 2 más", one fault gives just its label, and none gives "Ninguno".
QString faultsValue(const std::vector<FaultEvent>& faults) {
  if (faults.empty()) {
    return QStringLiteral("Ninguno");
  }
  QString value = text(faults.front().label);
  if (faults.size() > 1) {
    value += QStringLiteral(" y %1 más").arg(faults.size() - 1);
  }
  return value;
}

// An absent optical group shows kNoFigure. A present one is reduced to a yes/no on its agrees
// flag, because the deviations have their own figures.
QString opticalValue(const std::optional<OpticalFigures>& optical) {
  if (!optical) {
    return QString::fromUtf8(kNoFigure);
  }
  return optical->agrees ? QStringLiteral("Coincide") : QStringLiteral("No coincide");
}

// An absent count shows kNoFigure; a present count is printed in full, including zero.
QString countValue(std::optional<std::int64_t> count) {
  return count ? QString::number(*count) : QString::fromUtf8(kNoFigure);
}

// Frequency with two decimals, then the amplitude as RPM text, joined by a middle dot. An absent
// oscillation group shows kNoFigure.
QString oscillationValue(const std::optional<OscillationFigures>& oscillation) {
  if (!oscillation) {
    return QString::fromUtf8(kNoFigure);
  }
  return text(decimalText(oscillation->frequencyHz, 2) + " Hz · " + rpmText(oscillation->amplitudeRpm));
}

}  // namespace

// The order of the list is the order of the cells on the card. The first eight entries are marked
// as headline, and the rest appear only above the basic audience.
std::vector<AnalysisFigure> flightAnalysisFigures(const FlightAnalysis& a) {
  const std::optional<TrackingFigures>& tracking = a.tracking;
  const std::optional<SpoolUpFigures>& spoolUp = a.spoolUp;
  // Each generic lambda calls its reader only when the group is present, so a reader can
  // dereference freely. An absent tracking or spool-up group turns every figure that depends on it
  // into kNoFigure.
  const auto trackingValue = [&](auto read) { return tracking ? read(*tracking) : QString::fromUtf8(kNoFigure); };
  const auto spoolUpValue = [&](auto read) { return spoolUp ? read(*spoolUp) : QString::fromUtf8(kNoFigure); };
  const std::optional<GovernorFigures>& governor = a.governor;
  // Each entry gives a key, which the card appends to the cell's object name, then the label, the
  // value, the tooltip explanation, and whether the figure is a headline. The throttle, link,
  // degraded and longest-gap figures are always computed, while the others depend on optional
  // groups.
  return {
      {"rms-error", "Error RMS", trackingValue([](const TrackingFigures& t) { return text(rpmText(t.rmsErrorRpm)); }),
       "Desviación típica de las RPM medidas respecto al objetivo durante el vuelo estable.", true},
      {"within-2-percent", "Dentro de ± 2 %",
       trackingValue([](const TrackingFigures& t) { return text(shareText(t.within2Percent)); }),
       "Parte del vuelo estable con las RPM a menos de un 2 % del objetivo.", true},
      {"worst-droop", "Peor caída",
       trackingValue([](const TrackingFigures& t) { return rpmAt(t.maxDroopRpm, t.maxDroopAtUs); }),
       "La mayor bajada de las RPM por debajo del objetivo durante el vuelo estable, y cuándo ocurrió.", true},
      {"settling", "Estabilización",
       spoolUpValue([](const SpoolUpFigures& s) { return text(secondsText(s.settlingTimeUs)); }),
       "Tiempo desde el arranque hasta mantenerse un segundo entero dentro de ± 2 % del objetivo.", true},
      {"saturation", "Saturación", text(shareText(a.throttle.saturatedFraction)),
       "Parte del vuelo estable con el DShot al 97 % del límite o más: sin margen para corregir.", true},
      {"link-errors", "Errores de enlace", text(shareText(a.link.errorRate)),
       "Peticiones de telemetría a la ESC con error CRC o sin respuesta.", true},
      {"optical", "Sensor óptico", opticalValue(a.optical),
       "Si las RPM ópticas coinciden con las de la ESC (desviación mediana del 2 % como mucho).", true},
      {"faults", "Fallos", faultsValue(a.faults), "Paradas o fallos que el temporizador notificó durante la sesión.",
       true},

      {"mean-error", "Error medio",
       trackingValue([](const TrackingFigures& t) { return text(rpmText(t.meanErrorRpm)); }),
       "Media de RPM medidas menos objetivo en vuelo estable: negativa si el motor va por debajo.", false},
      {"worst-overspeed", "Mayor exceso",
       trackingValue([](const TrackingFigures& t) { return rpmAt(t.maxOverspeedRpm, t.maxOverspeedAtUs); }),
       "La mayor subida de las RPM por encima del objetivo durante el vuelo estable.", false},
      {"within-1-percent", "Dentro de ± 1 %",
       trackingValue([](const TrackingFigures& t) { return text(shareText(t.within1Percent)); }),
       "Parte del vuelo estable con las RPM a menos de un 1 % del objetivo.", false},
      {"ratio", "Relación medida/objetivo", trackingValue([](const TrackingFigures& t) {
         // Shows the smallest and largest ratio, each with three decimals, joined by an en dash.
         return text(decimalText(t.minRatio, 3) + " – " + decimalText(t.maxRatio, 3));
       }),
       "Menor y mayor cociente entre RPM medidas y objetivo; el temporizador falla por debajo de 0.75 y por encima de "
       "1.25.",
       false},
      {"rise-time", "Subida 10–90 %",
       spoolUpValue([](const SpoolUpFigures& s) { return text(secondsText(s.riseTimeUs)); }),
       "Tiempo del arranque entre el 10 % y el 90 % de las RPM objetivo.", false},
      {"overshoot", "Sobreimpulso",
       spoolUpValue([](const SpoolUpFigures& s) { return text(percentText(s.overshootPercent)); }),
       "Cuánto pasan las RPM del objetivo en los 3 s siguientes a alcanzar el 90 %.", false},
      {"dshot-limit", "Límite DShot", text(dshotText(a.throttle.limitDshot)),
       "El DShot más alto que permite la configuración guardada.", false},
      {"dshot-max", "DShot máximo", text(dshotText(a.throttle.maxCommandDshot)),
       "El mayor DShot que el temporizador envió a la ESC en toda la sesión.", false},
      {"dshot-p95", "DShot p95", text(dshotText(a.throttle.p95CommandDshot)),
       "El 95 % del vuelo estable se voló con este DShot o menos.", false},
      {"headroom", "Margen DShot", text(dshotText(a.throttle.headroomDshot)),
       "Diferencia entre el límite y el DShot p95: lo que le queda al governor para corregir.", false},
      {"valid-frames", "Tramas válidas", countValue(a.link.validFrames),
       "Tramas de telemetría de la ESC recibidas correctamente durante la sesión.", false},
      {"crc-errors", "Errores CRC", countValue(a.link.crcErrors),
       "Tramas de telemetría de la ESC recibidas con error CRC durante la sesión.", false},
      {"no-response", "Sin respuesta", countValue(a.link.noResponse),
       "Peticiones de telemetría a la ESC que quedaron sin respuesta durante la sesión.", false},
      {"lost-frames", "Tramas perdidas", countValue(a.link.sequenceGaps),
       "Números de secuencia que faltan entre muestras consecutivas de la grabación.", false},
      {"longest-gap", "Mayor hueco", text(secondsText(a.link.longestGapUs)),
       "El mayor tiempo entre dos muestras seguidas de la grabación.", false},
      {"optical-median", "Desviación óptica",
       a.optical ? text(percentText(a.optical->medianDeviationPercent)) : QString::fromUtf8(kNoFigure),
       "Mediana de la diferencia entre RPM ópticas y de la ESC, en % del objetivo.", false},
      {"optical-p95", "Desviación óptica p95",
       a.optical ? text(percentText(a.optical->p95DeviationPercent)) : QString::fromUtf8(kNoFigure),
       "El 95 % de las muestras ópticas se desvía esto o menos de las RPM de la ESC.", false},
      {"degraded", "Tiempo degradado", text(secondsText(a.degradedUs)),
       "Tiempo total que el temporizador funcionó en modo degradado.", false},
      {"governor-active", "Governor activo",
       governor ? text(shareText(governor->activeFraction)) : QString::fromUtf8(kNoFigure),
       "Parte del vuelo estable con el governor regulando.", false},
      {"governor-output", "Salida media",
       governor ? text(dshotText(governor->meanOutputDshot)) : QString::fromUtf8(kNoFigure),
       "DShot medio que pidió el governor mientras regulaba.", false},
      {"governor-p", "|P| medio",
       governor ? text(decimalText(governor->meanAbsProportional, 1)) : QString::fromUtf8(kNoFigure),
       "Tamaño medio del término proporcional del governor mientras regulaba, en DShot.", false},
      {"governor-i", "I medio", governor ? text(decimalText(governor->meanIntegral, 1)) : QString::fromUtf8(kNoFigure),
       "Valor medio del término integral del governor mientras regulaba, en DShot.", false},
      {"oscillation", "Oscilación", oscillationValue(a.oscillation),
       "Frecuencia y amplitud de la oscilación dominante del error en vuelo estable (hacen falta 10 s).", false},
  };
}

// Headline figures are shown to every audience. Every other figure is hidden only for
// AudienceMode::basic.
bool figureVisibleForAudience(const AnalysisFigure& figure, AudienceMode audience) {
  return figure.headline || audience != AudienceMode::basic;
}

// Gives one "label start–end" entry per phase, in the order the phases are stored, joined by " ·
// ". With no phases it returns an empty string, which the card uses to hide the line.
QString phaseSummary(const FlightAnalysis& analysis) {
  QStringList parts;
  for (const FlightPhase& phase : analysis.phases) {
    parts << QStringLiteral("%1 %2–%3")
                 .arg(text(phase.label), text(clockText(phase.startUs)), text(clockText(phase.endUs)));
  }
  return parts.join(QStringLiteral(" · "));
}

// Empty when there are no optical figures or when they agree, so the warning label is hidden in
// both cases.
QString opticalWarning(const FlightAnalysis& analysis) {
  if (!analysis.optical || analysis.optical->agrees) {
    return {};
  }
  return QStringLiteral(
      "Las RPM ópticas no coinciden con las de la ESC: suele indicar un número de polos mal configurado o un sensor "
      "que patina.");
}

}  // namespace vorq
