// Hoopforge: a large seeded class pinned whole, in every format, by the SHA-256 of its bytes
//
// The golden files hold a few prospects; this holds ten thousand, so that no
// formula can change while every sampled row still passes. The digests are
// in tests/golden/seed42-10000.sha256, which the test rewrites (and fails)
// when HOOPFORGE_UPDATE_GOLDEN is set, as the golden files' test does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "formats/format_table.h"
#include "generation/logo_folder.h"
#include "request/request.h"
#include "runner/runner.h"
#include "scratch_folder.h"
#include "sha256.h"

namespace {

namespace request = hoopforge::request;

TEST(record_digest_test, ten_thousand_prospects_of_seed_42_in_every_format)
{
    // The folder as the golden files write it, so that the bytes are the same on every machine.
    const hoopforge::logo_folder logos {"{schools}/"};
    std::string digests;
    for (const hoopforge::formats::format_info& format : hoopforge::formats::format_table) {
        request::given_request given;
        given.count = request::given::typed("10000");
        given.seed = request::given::typed("42");
        given.season = request::given::typed("2027");
        given.format = request::given::typed(std::string(format.name));
        const request::checked checked = request::check(given, {});
        ASSERT_TRUE(checked.passed) << format.name;
        std::ostringstream out;
        hoopforge::runner::write_document(*checked.passed, logos, out);
        // As sha256sum writes them, so that `sha256sum -c` checks files the tool wrote.
        digests += sha256(out.str()) + "  seed42-10000." + std::string(format.name) + "\n";
    }
    const std::filesystem::path kept = std::filesystem::path(HOOPFORGE_GOLDEN) / "seed42-10000.sha256";
    if (digests != slurp(kept) && std::getenv("HOOPFORGE_UPDATE_GOLDEN")) {
        std::ofstream(kept, std::ios::binary) << digests;
        FAIL() << "rewrote " << kept.string() << ": see the difference with git diff, then run again";
    }
    EXPECT_EQ(digests, slurp(kept)) << kept.string();
}

} // namespace
