// A fresh directory under the system temp folder, removed with everything in it on destruction.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    static void WriteFile(const std::filesystem::path& file, const std::string& content);
    static std::string ReadFile(const std::filesystem::path& file);

private:
    std::filesystem::path path;
};

} // namespace testsupport
