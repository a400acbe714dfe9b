// Hoopforge: the tests' scratch folders, and a file's bytes
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// An empty folder of the running test's own in the system's temporary folder,
// named by the test program, its process and the test, so that tests run at
// once (ctest -j) never share one.
inline std::filesystem::path fresh_scratch_folder(const std::string& program)
{
#ifdef _WIN32
    const unsigned long process = ::GetCurrentProcessId();
#else
    const auto process = static_cast<unsigned long>(::getpid());
#endif
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("hoopforge-" + program + "-" + std::to_string(process) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A file's bytes; "" for one that cannot be read.
inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
