// Hoopforge: how many processors this process may run on
#pragma once

namespace hoopforge::platform {

// How many processors this process may run on: its CPU affinity where the
// system keeps one, else the processors there are; at least 1.
int usable_cores();

} // namespace hoopforge::platform
