#pragma once
// A fresh temporary folder for a test, removed afterwards; optionally the working folder
// while the test runs (the game reads and writes relative to it).

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace KovTest
{
class CTempFolder
{
public:
    explicit CTempFolder(bool enter = false)
    {
        char pattern[] = "/tmp/kov-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        Path_ = made ? std::filesystem::path(made) : std::filesystem::path();
        if (enter)
        {
            Previous_ = std::filesystem::current_path();
            std::filesystem::current_path(Path_);
        }
    }
    ~CTempFolder()
    {
        if (!Previous_.empty())
        {
            std::filesystem::current_path(Previous_);
        }
        std::error_code error;
        std::filesystem::remove_all(Path_, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return Path_; }

    // Creates the file (and its folders) with the content.
    std::filesystem::path Write(const std::string& relative, const std::string& content = {}) const
    {
        const std::filesystem::path path = Path_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    std::filesystem::path MakeFolder(const std::string& relative) const
    {
        const std::filesystem::path path = Path_ / relative;
        std::filesystem::create_directories(path);
        return path;
    }

private:
    std::filesystem::path Path_;
    std::filesystem::path Previous_;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace KovTest
