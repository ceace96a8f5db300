#pragma once

#include "core/platform/platform_services.h"

namespace brindle {

struct HostSettings {
    QString nmeaFile;         // replay positions from this NMEA log instead of the system source
    QString secureStoreAccount = QStringLiteral("brindle_go");
};

// Registers the production platform services in order; each step is guarded on its own, so one
// that fails logs a warning and the rest still register.
void registerGeneratedPlugins(PlatformServices &services, const HostSettings &settings);

} // namespace brindle
