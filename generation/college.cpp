#include <cstdint>
#include <iterator>

#include "college_table.h"
#include "numeric.h"
#include "random_source.h"
#include "record.h"
#include "schools_folder.h"
#include "stages.h"

namespace hoopforge::stage {

void college(prospect& p, random_source& source)
{
    // Rounded, not truncated: the first and last slots get half a share each.
    source.reseed();
    std::int16_t collegepick = round16(source.next() * (std::size(colleges) - 1.0) + 1);
    if (p.age == 18)
        collegepick = noschool_slot;

    const college_slot& slot = collegepick == noschool_slot && p.age > 19 ? abroad : colleges[collegepick - 1];
    p.college = slot.college;
    const std::string& folder = schools_folder();
    p.logo.reserve(folder.size() + slot.logofile.size());
    p.logo = folder;
    p.logo += slot.logofile;
}

} // namespace hoopforge::stage
