// Hoopforge: newprospect, the stages run in order into one record

#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge {

prospect newprospect(random_source& source, const logo_folder& logos)
{
    prospect p;
    newprospect(source, logos, p);
    return p;
}

namespace {

// The stages in order: through the interface, or with the seeded source's
// draws inline.
template <typename source_type> void make(source_type& source, const logo_folder& logos, prospect& p)
{
    // Every stage writes all of its fields on every call, so nothing of the
    // record's previous prospect survives and no reset is needed first.
    stage::body(p, source);
    stage::games(p, source);
    stage::shooting(p, source);
    stage::rebounding(p, source);
    stage::secondary(p, source);
    stage::names(p, source);
    stage::college(p, source, logos);
}

} // namespace

void newprospect(random_source& source, const logo_folder& logos, prospect& p)
{
    make(source, logos, p);
}

void newprospect(seeded_source& source, std::uint64_t number, const logo_folder& logos, prospect& p)
{
    source.begin(number);
    make(source, logos, p);
}

prospect newprospect(std::uint64_t seed, std::uint64_t number, const logo_folder& logos)
{
    seeded_source source(seed);
    prospect p;
    newprospect(source, number, logos, p);
    return p;
}

} // namespace hoopforge
