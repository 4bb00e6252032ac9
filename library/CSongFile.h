// CSongFile: one playlist entry (file name, title, description, length) with the cached
// path where the file was last found, and the texts by which it is shown and announced.
#pragma once

#include "library/CFolderNames.h"
#include "library/CSongText.h"

#include <cstdint>
#include <string>
#include <string_view>

class CArchive;
struct SLibrarySettings;

class CSongFile {
public:
    CSongFile() = default;
    // An empty title is replaced by the file name, so new files show their name.
    CSongFile(std::string_view filename, std::string_view title, std::string_view description,
              std::int32_t length);

    // The texts, as views valid until the record changes, and as copies.
    std::string_view Filename() const { return text_.Filename(); }
    std::string_view Title() const { return text_.Title(); }
    std::string_view Description() const { return text_.Description(); }
    std::string GetFilename() const { return std::string(Filename()); }
    std::string GetTitle() const { return std::string(Title()); }
    std::string GetDescription() const { return std::string(Description()); }
    // The cached path follows a new name unless the file was found under another one.
    void SetFilename(std::string_view filename) { text_.SetFilename(filename); }
    void SetTitle(std::string_view title) { text_.SetTitle(title); }
    void SetDescription(std::string_view description) { text_.SetDescription(description); }
    std::string GetCachedPath() const;
    std::int32_t GetLength() const { return length; }
    // An empty file name is how every lookup says "no such entry".
    bool IsEmpty() const { return Filename().empty(); }

    // Stores n when it is above 0, else -1.
    void SetLength(std::int32_t n);
    // Reads "m:ss", ":ss" or plain seconds as the user types them.
    void SetLengthText(const std::string& text);
    // "mm:ss" (minutes not split into hours), or "???" without a length.
    std::string GetLengthText() const;
    // Empties the name, title and description and unsets the length; the cached path stays.
    void ClearInfo();

    // The cache of where the file was found; filled lazily, so lookups may fill it on a
    // const record. Never written to a file and never compared. It is kept as the number of
    // a shared folder and the name found on disk, which costs nothing when it is the file
    // name and a bit a letter when it differs only in case.
    bool HasCachedPath() const;
    // The folder part of the cached path, its separator included.
    std::string_view GetCachedFolder() const;
    // The number of that folder in the shared folder set: equal numbers, equal folders; 0
    // while no path is cached.
    std::uint32_t GetCachedFolderNumber() const { return folder_; }
    void SetCachedPath(std::string_view path) const;
    // `folder` + `nameOnDisk`, the folder a Directory List one (ending with a separator).
    void SetCachedPath(CFolderName folder, std::string_view nameOnDisk) const;
    void ClearCachedPath() const;

    // The cached path, looked up through the Directory List when empty or when forced.
    std::string GetPath(const SLibrarySettings& settings, bool force) const;
    std::string GetSizeText(const SLibrarySettings& settings) const;
    // "Title (Desc) -> size (mm:ss) <-", or the same framed in mIRC colour codes.
    std::string GetDisplayText(bool colour, const SLibrarySettings& settings) const;

    // The line of the 6.x text playlist: "name \ title \ description \ length".
    std::string FormatLegacyLine() const;
    // The same line appended to `text`, for a file of many of them.
    void AppendLegacyLine(std::string& text) const;
    void ReadLegacyLine(std::string_view line);

    // Writes or reads the record's part of a ".jgm" file. Reading fills a default record
    // (path empty) and returns false when the input ends early.
    bool Serialize(CArchive& archive);
    // The storing half of Serialize, for const records.
    void Write(CArchive& archive) const;

private:
    mutable CSongText text_;

public:
    std::int32_t length = -1;

private:
    // The cached path's folder number; 0 while no path is cached.
    mutable std::uint32_t folder_ = 0;
};

static_assert(sizeof(CSongFile) <= 2 * sizeof(void*), "a playlist entry is two words");
