// Hoopforge: a random source that counts its draws, for the benchmarks' floors

#pragma once

#include "generation/random_source.h"

// Passes draws through from another source and counts them, so a floor loop
// can make exactly as many.
class counting_source final : public hoopforge::random_source {
public:
    explicit counting_source(hoopforge::random_source& inner)
        : inner_(inner)
    {
    }
    void reseed() override
    {
        ++reseeds;
        inner_.reseed();
    }
    float next() override
    {
        ++draws;
        return inner_.next();
    }

    long long draws = 0;
    long long reseeds = 0;

private:
    hoopforge::random_source& inner_;
};
