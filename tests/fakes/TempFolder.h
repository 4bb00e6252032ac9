// A fresh folder under the system's temp folder for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "jinglor-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CTempFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder, ending with "/", the way the program directory is kept.
    std::string Dir() const { return path_ + "/"; }

private:
    std::string path_;
};
