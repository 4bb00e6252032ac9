// CSongText: packing a record's texts into one block and reading them back.
#include "library/CSongText.h"

#include "library/CTextHeap.h"

#include <cstddef>
#include <cstring>

namespace {

// Folds ASCII letters alone; other bytes pass unchanged. Two names that are equal after folding
// therefore differ only in bit 0x20 of their letters, which is what lets one mask bit restore a
// character.
char FoldLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldLower(a[i]) != FoldLower(b[i])) return false;
    }
    return true;
}

// Must agree with PutCount byte for byte, since Build sizes the block with it: 127 takes one byte,
// 128 takes two.
std::size_t SizeOfCount(std::size_t n)
{
    std::size_t bytes = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++bytes;
    }
    return bytes;
}

// Writes the low seven bits first and sets the top bit while more follow: 300 becomes 0xAC 0x02.
char* PutCount(char* out, std::size_t n)
{
    while (n >= 0x80) {
        *out++ = static_cast<char>((n & 0x7f) | 0x80);
        n >>= 7;
    }
    *out++ = static_cast<char>(n);
    return out;
}

// There is no end to check against: `in` must stand at a count PutCount wrote, whose last byte has
// the top bit clear. Returns the position after it.
const char* GetCount(const char* in, std::size_t& n)
{
    n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = static_cast<unsigned char>(*in++);
        n |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return in;
    }
}

// One bit for each byte of the name, rounded up: 8 bytes need one mask byte, 9 need two.
std::size_t MaskSize(std::size_t nameSize) { return (nameSize + 7) / 8; }

// An empty view may carry a null pointer, which memcpy must not be handed even for no bytes.
char* PutBytes(char* out, std::string_view bytes)
{
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

}  // namespace

CSongText::CSongText(std::string_view filename, std::string_view title,
                     std::string_view description)
{
    Build(filename, title, description, EDisk::Follow, {});
}

// The block holds sizes and no addresses, so a plain byte copy is a complete record.
CSongText::CSongText(const CSongText& other)
{
    if (other.block_ == nullptr) return;
    const std::size_t size = other.BlockSize();
    block_ = CTextHeap::Allocate(size);
    std::memcpy(block_, other.block_, size);
}

// The size is not stored but worked out from the last part: the disk view ends where the block
// ends, even when it is empty. It must equal what Build allocated, because CTextHeap::Free picks
// the size class from it.
std::size_t CSongText::BlockSize() const
{
    if (block_ == nullptr) return 0;
    const SParts parts = Parts();
    return static_cast<std::size_t>(parts.disk.data() + parts.disk.size() - block_);
}

void CSongText::Release() noexcept
{
    if (block_ == nullptr) return;
    CTextHeap::Free(block_, BlockSize());
    block_ = nullptr;
}

CSongText& CSongText::operator=(const CSongText& other)
{
    if (this != &other) {
        // The copy is made first, so an allocation that throws leaves this record as it was.
        CSongText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CSongText& CSongText::operator=(CSongText&& other) noexcept
{
    if (this != &other) {
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

// Reads what Build lays out: flags, the counts, then the bytes of name, title, description and
// disk name. The views point into the block and end with it.
CSongText::SParts CSongText::Parts() const
{
    SParts parts;
    if (block_ == nullptr) return parts;
    const char* in = block_;
    parts.flags = static_cast<std::uint8_t>(*in++);
    std::size_t nameSize = 0;
    std::size_t titleSize = 0;
    std::size_t descriptionSize = 0;
    std::size_t diskSize = 0;
    in = GetCount(in, nameSize);
    // Without a stored title the size stays 0, so the step past the title below moves nothing.
    if ((parts.flags & kTitleIsName) == 0) in = GetCount(in, titleSize);
    in = GetCount(in, descriptionSize);
    if ((parts.flags & kDiskOwn) != 0) in = GetCount(in, diskSize);
    // The mask has no count of its own; its size follows from the name's.
    if ((parts.flags & kDiskCase) != 0) diskSize = MaskSize(nameSize);
    parts.filename = std::string_view(in, nameSize);
    in += nameSize;
    parts.title =
        (parts.flags & kTitleIsName) != 0 ? parts.filename : std::string_view(in, titleSize);
    in += titleSize;
    parts.description = std::string_view(in, descriptionSize);
    in += descriptionSize;
    parts.disk = std::string_view(in, diskSize);
    return parts;
}

std::string_view CSongText::Filename() const
{
    if (block_ == nullptr) return {};
    const unsigned char flags = static_cast<unsigned char>(block_[0]);
    std::size_t n = 0;
    const char* in = GetCount(block_ + 1, n);
    // The counts all stand before the first text, so those of the title, description and disk name
    // must be stepped over to reach the name.
    if ((flags & kTitleIsName) == 0) {
        std::size_t skip = 0;
        in = GetCount(in, skip);
    }
    std::size_t skip = 0;
    in = GetCount(in, skip);
    if ((flags & kDiskOwn) != 0) in = GetCount(in, skip);
    return std::string_view(in, n);
}

std::string_view CSongText::Title() const { return Parts().title; }

std::string_view CSongText::Description() const { return Parts().description; }

bool CSongText::DiskNameIsFilename() const
{
    return block_ == nullptr || (block_[0] & (kDiskCase | kDiskOwn)) == 0;
}

std::string CSongText::DiskName() const
{
    const SParts parts = Parts();
    if ((parts.flags & kDiskOwn) != 0) return std::string(parts.disk);
    std::string name(parts.filename);
    if ((parts.flags & kDiskCase) != 0) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            // Character 10 is bit 2 of mask byte 1; flipping 0x20 turns 'a' (0x61) into 'A'
            // (0x41).
            if ((static_cast<unsigned char>(parts.disk[i / 8]) >> (i % 8)) & 1) name[i] ^= 0x20;
        }
    }
    return name;
}

// Compares in place, so the check in SetDiskName builds no string.
bool CSongText::DiskNameIs(std::string_view name) const
{
    const SParts parts = Parts();
    if ((parts.flags & kDiskOwn) != 0) return parts.disk == name;
    if (parts.filename.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool flipped = (parts.flags & kDiskCase) != 0 &&
                             ((static_cast<unsigned char>(parts.disk[i / 8]) >> (i % 8)) & 1) != 0;
        const char c = flipped ? static_cast<char>(parts.filename[i] ^ 0x20) : parts.filename[i];
        if (c != name[i]) return false;
    }
    return true;
}

void CSongText::SetDiskName(std::string_view name)
{
    // A locate pass finds most files under the name the record already gives them: those
    // keep their block, where building a new one for each would leave the old ones as
    // holes among the listing's names.
    if (DiskNameIsFilename() ? name == Filename() : name != Filename() && DiskNameIs(name)) return;
    // A pinned name equal to the file name gets here as well: Keep then drops the stored copy, and
    // the disk name follows the file name again.
    const SParts parts = Parts();
    Build(parts.filename, parts.title, parts.description, EDisk::Keep, name);
}

void CSongText::PinDiskName()
{
    if (!DiskNameIsFilename()) return;
    const SParts parts = Parts();
    Build(parts.filename, parts.title, parts.description, EDisk::Pin, parts.filename);
}

void CSongText::ResetDiskName()
{
    if (DiskNameIsFilename()) return;
    const SParts parts = Parts();
    Build(parts.filename, parts.title, parts.description, EDisk::Follow, {});
}

// Pin rather than Keep, so a disk name survives a rename that makes the two equal: with "a.mp3"
// found as "A.mp3", renaming to "A.mp3" stores the disk name whole instead of letting it follow
// later renames.
CSongText::EDisk CSongText::KeptForm() const
{
    return DiskNameIsFilename() ? EDisk::Follow : EDisk::Pin;
}

void CSongText::SetFilename(std::string_view filename)
{
    // A title that was shared with the file name is a view of the old name here, so it keeps that
    // text and gets bytes of its own.
    const SParts parts = Parts();
    Build(filename, parts.title, parts.description, KeptForm(), DiskName());
}

void CSongText::SetTitle(std::string_view title)
{
    const SParts parts = Parts();
    Build(parts.filename, title, parts.description, KeptForm(), DiskName());
}

void CSongText::SetDescription(std::string_view description)
{
    const SParts parts = Parts();
    Build(parts.filename, parts.title, description, KeptForm(), DiskName());
}

void CSongText::Build(std::string_view filename, std::string_view title,
                      std::string_view description, EDisk mode, std::string_view disk)
{
    std::uint8_t flags = 0;
    if (title == filename) flags |= kTitleIsName;
    // Only Pin stores a disk name equal to the file name. Otherwise a difference in case alone
    // takes the mask, and any other difference the whole name.
    if (mode == EDisk::Pin && disk == filename) flags |= kDiskOwn;
    else if (mode != EDisk::Follow && disk != filename)
        flags |= EqualsIgnoringCase(disk, filename) ? kDiskCase : kDiskOwn;
    // The title equals the empty file name here, so nothing is left to store. A pinned empty name
    // has kDiskOwn set and still gets a block.
    if (flags == kTitleIsName && filename.empty() && description.empty()) {
        Release();
        return;
    }
    const std::size_t diskBytes = (flags & kDiskCase) != 0  ? MaskSize(filename.size())
                                  : (flags & kDiskOwn) != 0 ? disk.size()
                                                            : 0;
    // The 1 is the flags byte. "a.mp3" with the same title and no description takes 1 + 1 + 5 + 1
    // = 8 bytes.
    std::size_t size = 1 + SizeOfCount(filename.size()) + filename.size() +
                       SizeOfCount(description.size()) + description.size() + diskBytes;
    if ((flags & kTitleIsName) == 0) size += SizeOfCount(title.size()) + title.size();
    if ((flags & kDiskOwn) != 0) size += SizeOfCount(disk.size());

    char* block = CTextHeap::Allocate(size);
    char* out = block;
    *out++ = static_cast<char>(flags);
    out = PutCount(out, filename.size());
    if ((flags & kTitleIsName) == 0) out = PutCount(out, title.size());
    out = PutCount(out, description.size());
    if ((flags & kDiskOwn) != 0) out = PutCount(out, disk.size());
    out = PutBytes(out, filename);
    if ((flags & kTitleIsName) == 0) out = PutBytes(out, title);
    out = PutBytes(out, description);
    if ((flags & kDiskCase) != 0) {
        std::memset(out, 0, diskBytes);
        // kDiskCase implies equal lengths, so disk[i] is in range.
        for (std::size_t i = 0; i < filename.size(); ++i) {
            if (disk[i] != filename[i]) out[i / 8] = static_cast<char>(out[i / 8] | (1 << (i % 8)));
        }
    } else if ((flags & kDiskOwn) != 0) {
        PutBytes(out, disk);
    }
    // Released only now, because the arguments may be views into the old block; a throwing
    // Allocate above also leaves that block in place.
    Release();
    block_ = block;
}
