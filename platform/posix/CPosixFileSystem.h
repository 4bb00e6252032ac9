// CPosixFileSystem: the Linux file-system view (case-insensitive, case-preserving lookup,
// listings in playlist order, atomic saves).
#pragma once

#include "platform/IFileSystem.h"

class CPosixFileSystem final : public IFileSystem {
public:
    std::string Resolve(const std::string& path) const override;
    bool FileExists(const std::string& path) const override;
    bool DirectoryExists(const std::string& path) const override;
    std::int64_t FileSize(const std::string& path) const override;
    std::vector<std::string> ListDirectory(const std::string& folder) const override;
    bool ReadFile(const std::string& path, std::string& bytes) const override;
    bool WriteFileAtomic(const std::string& path, const std::string& bytes) override;
    bool WriteFileInPlace(const std::string& path, const std::string& bytes, bool append) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool CreateDirectory(const std::string& path) override;
};
