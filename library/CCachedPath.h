// CCachedPath: where a playlist entry's file was last found, in one machine word.
//
// The path is split after its last separator. The folder part is a shared copy (folders
// are few, entries many); the name part is the entry's own file name, so nothing more is
// kept, unless the name found on disk differs from it (another case, say): only then is
// that name stored beside the folder. The whole path is put together when asked for.
//
// Because the short form borrows the entry's file name, the path follows the entry when
// that name changes; Pin first where it must keep naming the old one.
#pragma once

#include "library/CFolderNames.h"

#include <cstdint>
#include <string>
#include <string_view>

class CCachedPath {
public:
    CCachedPath() = default;
    CCachedPath(const CCachedPath& other);
    CCachedPath(CCachedPath&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    CCachedPath& operator=(const CCachedPath& other);
    CCachedPath& operator=(CCachedPath&& other) noexcept;
    ~CCachedPath() { Clear(); }

    bool IsEmpty() const { return bits_ == 0; }
    // The whole path of an entry named `filename`; empty when none is cached.
    std::string Get(const std::string& filename) const;
    // The folder part with its separator ("" when the path has no separator, or none is
    // cached).
    std::string_view Folder() const;
    // The name part: `filename` itself unless a differing name is kept.
    std::string_view Name(const std::string& filename) const;

    // Caches `path` for an entry named `filename`; an empty path clears.
    void Set(std::string_view path, const std::string& filename);
    // Caches `folder` + `name`, where the folder's text ends with a separator (or is empty)
    // and the name has none: the form the folder lookups produce, with no new folder text.
    void Set(CFolderName folder, std::string_view name, const std::string& filename);
    void Clear();
    // Keeps `filename` as the stored name, so that the path stays what it is when the
    // entry's name changes afterwards.
    void Pin(const std::string& filename);

private:
    struct SOther {
        const std::string* folder;
        std::string name;
    };
    // The low bit tells the forms apart (both pointers are word-aligned): 0 for the
    // folder's string alone, 1 for an SOther.
    static constexpr std::uintptr_t kOtherBit = 1;

    bool IsOther() const { return (bits_ & kOtherBit) != 0; }
    SOther* Other() const { return reinterpret_cast<SOther*>(bits_ & ~kOtherBit); }
    const std::string* FolderText() const;
    void Assign(const std::string* folder, std::string_view name, const std::string& filename);

    std::uintptr_t bits_ = 0;
};

static_assert(sizeof(CCachedPath) == sizeof(void*), "a cached path is one word in every record");
