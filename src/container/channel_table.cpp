#include "container/channel_table.h"

namespace vorq {
namespace {

// The indexes are the declaration order of TimerState and FaultReason.
constexpr std::array<EnumValueName, 10> kTimerStateNames{{
    {"0", "safe"},
    {"1", "delay"},
    {"2", "acceleration"},
    {"3", "open_flight"},
    {"4", "final_warning"},
    {"5", "descent"},
    {"6", "quick_stop"},
    {"7", "governor"},
    {"8", "degraded"},
    {"9", "fault"},
}};

constexpr std::array<EnumValueName, 6> kFaultReasonNames{{
    {"0", "none"},
    {"1", "rpm_too_low"},
    {"2", "rpm_too_high"},
    {"3", "telemetry_lost"},
    {"4", "motor_stopped"},
    {"5", "invalid_configuration"},
}};

constexpr std::array<ChannelDefinition, kChannelCount> kChannels{{
    {"motor.target_rpm", "RPM objetivo", "int64", "rpm", "step", "motor", "basic", true, {}},
    {"motor.measured_rpm", "RPM medidas", "int64", "rpm", "linear", "motor", "basic", true, {}},
    {"motor.optical_raw_rpm", "RPM ópticas brutas", "int64", "rpm", "linear", "motor", "development", false, {}},
    {"motor.optical_filtered_rpm", "RPM ópticas", "int64", "rpm", "linear", "motor", "basic", true, {}},
    {"motor.optical_valid", "RPM ópticas válidas", "bool", "1", "step", "motor", "advanced", true, {}},
    {"motor.optical_pulses", "Pulsos ópticos", "int64", "count", "step", "diagnostics", "development", false, {}},
    {"motor.optical_rejected_rearm",
     "Flancos ópticos rechazados",
     "int64",
     "count",
     "step",
     "diagnostics",
     "development",
     false,
     {}},
    {"motor.optical_rejected_period",
     "Periodos ópticos rechazados",
     "int64",
     "count",
     "step",
     "diagnostics",
     "development",
     false,
     {}},
    {"esc.command_dshot", "Valor DShot", "int64", "dshot", "step", "esc", "advanced", true, {}},
    {"esc.telemetry_valid_frames", "Tramas válidas", "int64", "count", "step", "transport", "advanced", false, {}},
    {"esc.telemetry_crc_errors", "Errores CRC", "int64", "count", "step", "transport", "advanced", false, {}},
    {"esc.telemetry_no_response",
     "Ausencias de respuesta",
     "int64",
     "count",
     "step",
     "transport",
     "advanced",
     false,
     {}},
    {"esc.telemetry_quality", "Calidad de telemetría", "float64", "%", "linear", "transport", "advanced", true, {}},
    {"timer.state", "Estado operativo", "enum", "1", "step", "flight", "basic", true, kTimerStateNames},
    {"timer.degraded", "Estado degradado", "bool", "1", "step", "flight", "basic", true, {}},
    {"timer.fault_reason", "Motivo de parada", "enum", "1", "step", "flight", "basic", true, kFaultReasonNames},
    {"governor.active", "Governor activo", "bool", "1", "step", "governor", "basic", true, {}},
    {"governor.error_rpm", "Error de RPM", "int64", "rpm", "linear", "governor", "advanced", true, {}},
    {"governor.correction_dshot", "Corrección DShot", "float64", "dshot", "linear", "governor", "advanced", true, {}},
    {"governor.proportional", "Componente P", "float64", "dshot", "linear", "governor", "development", true, {}},
    {"governor.integral", "Componente I", "float64", "dshot", "linear", "governor", "development", true, {}},
    {"governor.working_dshot", "Punto de trabajo", "int64", "dshot", "step", "governor", "advanced", true, {}},
    {"governor.output_dshot",
     "Salida final del governor",
     "int64",
     "dshot",
     "step",
     "governor",
     "development",
     true,
     {}},
}};

}  // namespace

const std::array<ChannelDefinition, kChannelCount>& channelTable() {
  return kChannels;
}

}  // namespace vorq
