// What the benchmarks that run the whole game share: standard output swallowed while the bot writes its
// lines, and a fresh save folder for one game, removed with it.
#pragma once

#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace benchsupport {

struct QuietStdout {
    QuietStdout() : old(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(old); }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;
    std::ostringstream sink;
    std::streambuf* old;
};

struct SaveFolder {
    explicit SaveFolder(const std::string& prefix) {
        static int count = 0;
        path = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(path);
    }
    ~SaveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path path;
};

} // namespace benchsupport
