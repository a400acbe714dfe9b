// Hoopforge: the number of files the process may hold open

#pragma once

#include <cstdint>
#include <optional>

namespace hoopforge::platform {

// Lets the process hold `needed` open files, raising its soft limit as far as
// the hard one allows. Returns the hard limit when that is too low for it.
std::optional<std::uint64_t> allow_open_files(std::uint64_t needed);

} // namespace hoopforge::platform
