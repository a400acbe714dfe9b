// Hoopforge: the stages of newprospect, inside the library

#pragma once

// The stages of newprospect, in the order it runs them. Each reads the fields
// of the stages before it and writes its own. Their constants and the order
// and number of their draws are fixed: the seed promise gives every seed's
// prospects byte for byte in every later version, and the golden files in
// tests/golden/ hold them to it.

#include <concepts>

#include "generation/record.h"

namespace hoopforge {

class logo_folder;
struct prospect;
class random_source;
class seeded_source;

namespace stage {

// The two sources each stage is made for, in its own file by an explicit
// instantiation: the interface, for any source, and the seeded source itself,
// whose draws then compile inline into the stage. Any other source (a test's)
// is passed as the interface.
template <typename source_type>
concept stage_source = std::same_as<source_type, random_source> || std::same_as<source_type, seeded_source>;

// Each stage, below the fields it writes.
// feet, inches, age, level, bonus, weight
template <stage_source source_type> void body(prospect& p, source_type& source);
// games
template <stage_source source_type> void games(prospect& p, source_type& source);
// field goals, 3-pointers, free throws, ppg, points
template <stage_source source_type> void shooting(prospect& p, source_type& source);
// orpg, rebounds, rpg
template <stage_source source_type> void rebounding(prospect& p, source_type& source);
// assists, steals, blocks, turnovers
template <stage_source source_type> void secondary(prospect& p, source_type& source);
// first, last
template <stage_source source_type> void names(prospect& p, source_type& source);
// college, logo
template <stage_source source_type> void college(prospect& p, source_type& source, const logo_folder& logos);

} // namespace stage
} // namespace hoopforge
