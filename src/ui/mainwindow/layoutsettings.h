#pragma once

namespace qm::core {
class SettingsStore;
}
class TMainForm;

// The window layout in key B of the settings: applied once at start-up,
// stored when the window closes.
namespace LayoutSettings {

// Start-up: each value present in an existing key B is applied; a missing
// value leaves the design value.
void apply(TMainForm &form, qm::core::SettingsStore &store);
// Closing: writes every value, in the documented order; stops at the first
// value that cannot be written.
void store(TMainForm &form, qm::core::SettingsStore &store);

} // namespace LayoutSettings
