// CCachedPath: putting a cached path together and taking one apart.
#include "library/CCachedPath.h"

#include <algorithm>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// An SOther belongs to one object, which deletes it, so a copy needs its own. The folder text is
// shared and only its address is copied.
CCachedPath::CCachedPath(const CCachedPath& other)
{
    if (other.IsOther()) {
        bits_ = reinterpret_cast<std::uintptr_t>(new SOther(*other.Other())) | kOtherBit;
    } else {
        bits_ = other.bits_;
    }
}

CCachedPath& CCachedPath::operator=(const CCachedPath& other)
{
    if (this != &other) {
        // If the allocation throws, the old path is still in place. The move then empties `copy`,
        // so its destructor frees nothing.
        CCachedPath copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CCachedPath& CCachedPath::operator=(CCachedPath&& other) noexcept
{
    if (this != &other) {
        Clear();
        bits_ = other.bits_;
        // Without this both objects would delete the same SOther.
        other.bits_ = 0;
    }
    return *this;
}

// Null means that nothing is cached; a path without a separator still has a folder text, the empty
// one.
const std::string* CCachedPath::FolderText() const
{
    if (bits_ == 0) return nullptr;
    return IsOther() ? Other()->folder : reinterpret_cast<const std::string*>(bits_);
}

std::string CCachedPath::Get(const std::string& filename) const
{
    const std::string* folder = FolderText();
    if (folder == nullptr) return {};
    const std::string_view name = Name(filename);
    std::string path;
    path.reserve(folder->size() + name.size());
    path += *folder;
    path += name;
    return path;
}

std::string_view CCachedPath::Folder() const
{
    const std::string* folder = FolderText();
    return folder != nullptr ? std::string_view(*folder) : std::string_view();
}

std::string_view CCachedPath::Name(const std::string& filename) const
{
    if (bits_ == 0) return {};
    return IsOther() ? std::string_view(Other()->name) : std::string_view(filename);
}

// The comparison is exact: "Song.mp3" against "song.mp3" makes an SOther, while equal names store
// the folder's address alone.
void CCachedPath::Assign(const std::string* folder, std::string_view name,
                         const std::string& filename)
{
    // The new form is made before the old one goes: `name` may be a view of the old.
    const std::uintptr_t bits =
        name == filename
            ? reinterpret_cast<std::uintptr_t>(folder)
            : reinterpret_cast<std::uintptr_t>(new SOther{folder, std::string(name)}) | kOtherBit;
    Clear();
    bits_ = bits;
}

void CCachedPath::Set(std::string_view path, const std::string& filename)
{
    if (path.empty()) {
        Clear();
        return;
    }
    // Ends just after the last separator: "C:\a\b.mp3" gives 5, so the folder is "C:\a\" and the
    // name "b.mp3". Without a separator it reaches 0 and the whole path is the name.
    std::size_t split = path.size();
    while (split > 0 && !IsSeparator(path[split - 1])) --split;
    // The address can be kept because an interned text stays in place for the life of the program.
    Assign(&CFolderNames::Intern(path.substr(0, split)).Text(), path.substr(split), filename);
}

void CCachedPath::Set(CFolderName folder, std::string_view name, const std::string& filename)
{
    const std::string& text = folder.Text();
    // A folder "C:\a" without its final separator, or a name such as "x\b.mp3", fails this test.
    const bool split = (text.empty() || IsSeparator(text.back())) &&
                       std::none_of(name.begin(), name.end(), IsSeparator);
    if (!split || (text.empty() && name.empty())) {
        // Not the form of a folder lookup: taken apart like any other path.
        Set(text + std::string(name), filename);
        return;
    }
    Assign(&text, name, filename);
}

void CCachedPath::Clear()
{
    // Only the SOther is owned; the folder text belongs to the shared set and must not be deleted.
    if (IsOther()) delete Other();
    bits_ = 0;
}

void CCachedPath::Pin(const std::string& filename)
{
    // A name already kept is not replaced, even when `filename` differs from it.
    if (bits_ == 0 || IsOther()) return;
    const std::string* folder = reinterpret_cast<const std::string*>(bits_);
    bits_ = reinterpret_cast<std::uintptr_t>(new SOther{folder, filename}) | kOtherBit;
}
