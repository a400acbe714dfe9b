// Hoopforge: the college stage, a prospect's college and its logo's path

#include <cstdint>
#include <iterator>

#include "generation/college_table.h"
#include "generation/logo_folder.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

template <stage_source source_type> void college(prospect& p, source_type& source, const logo_folder& logos)
{
    // Rounded, not truncated: the first and last slots get half a share each.
    source.reseed();
    std::int16_t collegepick = round16(source.next() * (std::size(colleges) - 1.0) + 1);
    if (p.age == 18)
        collegepick = no_school_slot;

    const college_slot& slot = collegepick == no_school_slot && p.age > 19 ? abroad : colleges[collegepick - 1];
    p.college = slot.college;
    logos.path_of(slot.logo_file, p.logo);
}

template void college(prospect&, random_source&, const logo_folder&);
template void college(prospect&, seeded_source&, const logo_folder&);

} // namespace hoopforge::stage
