// CSongFile: one playlist entry (file name, title, description, length) with the cached
// path where the file was last found, and the texts by which it is shown and announced.
#pragma once

#include "library/CCachedPath.h"

#include <cstdint>
#include <string>
#include <string_view>

class CArchive;
struct SLibrarySettings;

class CSongFile {
public:
    CSongFile() = default;
    // An empty title is replaced by the file name, so new files show their name.
    CSongFile(std::string filename, std::string title, std::string description,
              std::int32_t length);

    // Plain accessors (copies).
    std::string GetFilename() const { return filename; }
    std::string GetTitle() const { return title; }
    std::string GetDescription() const { return description; }
    std::string GetCachedPath() const { return cachedPath_.Get(filename); }
    std::int32_t GetLength() const { return length; }
    // An empty file name is how every lookup says "no such entry".
    bool IsEmpty() const { return filename.empty(); }

    // Stores n when it is above 0, else -1.
    void SetLength(std::int32_t n);
    // Reads "m:ss", ":ss" or plain seconds as the user types them.
    void SetLengthText(const std::string& text);
    // "mm:ss" (minutes not split into hours), or "???" without a length.
    std::string GetLengthText() const;
    // Empties the name, title and description and unsets the length; the cached path stays.
    void ClearInfo();

    // The cache of where the file was found; filled lazily, so lookups may fill it on a
    // const record. Never written to a file and never compared. It is kept as a shared
    // folder and, only when the name found on disk differs from `filename`, that name: the
    // path follows `filename` when the name changes (ClearInfo keeps the old one).
    bool HasCachedPath() const
    {
        return !cachedPath_.IsEmpty() &&
               !(cachedPath_.Folder().empty() && cachedPath_.Name(filename).empty());
    }
    // The folder part of the cached path, its separator included.
    std::string_view GetCachedFolder() const { return cachedPath_.Folder(); }
    void SetCachedPath(std::string_view path) const { cachedPath_.Set(path, filename); }
    // `folder` + `nameOnDisk`, the folder a Directory List one (ending with a separator).
    void SetCachedPath(CFolderName folder, std::string_view nameOnDisk) const
    {
        cachedPath_.Set(folder, nameOnDisk, filename);
    }
    void ClearCachedPath() const { cachedPath_.Clear(); }

    // The cached path, looked up through the Directory List when empty or when forced.
    std::string GetPath(const SLibrarySettings& settings, bool force) const;
    std::string GetSizeText(const SLibrarySettings& settings) const;
    // "Title (Desc) -> size (mm:ss) <-", or the same framed in mIRC colour codes.
    std::string GetDisplayText(bool colour, const SLibrarySettings& settings) const;

    // The line of the 6.x text playlist: "name \ title \ description \ length".
    std::string FormatLegacyLine() const;
    void ReadLegacyLine(const std::string& line);

    // Writes or reads the record's part of a ".jgm" file. Reading fills a default record
    // (path empty) and returns false when the input ends early.
    bool Serialize(CArchive& archive);
    // The storing half of Serialize, for const records.
    void Write(CArchive& archive) const;

    std::string filename;
    std::string title;
    std::string description;
    std::int32_t length = -1;

private:
    mutable CCachedPath cachedPath_;
};
