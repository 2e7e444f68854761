/*
 * Gives tests a scratch folder whose random name keeps parallel runs apart and whose contents go
 * when the object does.
 */
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <random>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    mPath = std::filesystem::temp_directory_path() /
            ("slingball-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(mPath);
}

TempDir::~TempDir() {
    // With an error code, remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = mPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace testing_support
