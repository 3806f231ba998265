// The battery charge, for the status bar.
#pragma once

#include <string>

namespace quillo::platform {

constexpr int kBatteryUnknown = 255;

// The charge in percent (0 … 100) of the first battery (in name order) under `powerSupplyFolder`
// that reports a capacity; kBatteryUnknown when there is none. Supplies that are not batteries
// (mains adapters, USB) are skipped.
int ReadBatteryPercent(const std::string& powerSupplyFolder = "/sys/class/power_supply");

}  // namespace quillo::platform
