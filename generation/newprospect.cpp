#include "prospect.h"
#include "stages.h"

namespace hoopforge {

prospect newprospect(random_source& source)
{
    prospect p;
    stage::body(p, source);
    stage::games(p, source);
    stage::shooting(p, source);
    stage::rebounding(p, source);
    stage::secondary(p, source);
    stage::names(p, source);
    stage::college(p, source);
    return p;
}

} // namespace hoopforge
