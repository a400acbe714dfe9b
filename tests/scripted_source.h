// Hoopforge: a random source for the tests that plays back a script of draws
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "generation/random_source.h"

// A random source that plays back a fixed list of u values and counts reseeds,
// so a test can force every branch of a stage; it fails the test if the stage
// leaves any value undrawn.
class scripted_source final : public hoopforge::random_source {
public:
    scripted_source(std::initializer_list<float> values)
        : values_(values)
    {
    }
    explicit scripted_source(std::vector<float> values)
        : values_(std::move(values))
    {
    }
    ~scripted_source() override { EXPECT_EQ(unused(), 0u) << "the stage left scripted values undrawn"; }

    void reseed() override { ++reseeds; }

    float next() override
    {
        if (position_ == values_.size()) {
            ADD_FAILURE() << "the stage drew more values than the script holds";
            return 0;
        }
        return values_[position_++];
    }

    std::size_t unused() const { return values_.size() - position_; }

    int reseeds = 0;

private:
    std::vector<float> values_;
    std::size_t position_ = 0;
};

// The u for which draw(n) gives k.
constexpr float pick(int k, int n)
{
    return (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
}
