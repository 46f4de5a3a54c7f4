/*
 * Creates a randomly named directory under the system's temporary folder, fills it with files by
 * relative path and removes the whole tree on destruction.
 */
#pragma once
// A throw-away assets directory for tests that read scene and template files.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tr::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("trapride-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    void write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the text can be read once
        // write() returns.
        std::ofstream(p) << text;
    }

private:
    std::filesystem::path path_;
};

} // namespace tr::test
