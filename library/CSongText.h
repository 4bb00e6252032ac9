// CSongText: a playlist entry's file name, title and description, and the name its file was
// found under on disk, in one heap block behind one pointer.
//
// A list of a million entries is the normal case, so a record holds no string objects: the
// block starts with a flags byte and the sizes (seven bits a byte), then the bytes. A title
// equal to the file name (what every scan makes) is not stored twice; a name on disk that
// differs from the file name only in ASCII case (the disk's own case, where the list keeps
// lower case) is one bit a character; only another name is kept whole. A record with no
// text holds no block; the blocks come from CTextHeap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CSongText {
public:
    CSongText() = default;
    CSongText(std::string_view filename, std::string_view title, std::string_view description);
    CSongText(const CSongText& other);
    CSongText(CSongText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    CSongText& operator=(const CSongText& other);
    CSongText& operator=(CSongText&& other) noexcept;
    ~CSongText() { Release(); }

    std::string_view Filename() const;
    std::string_view Title() const;
    std::string_view Description() const;

    // The name on disk is the file name itself, and follows it when it changes.
    bool DiskNameIsFilename() const;
    // The name on disk: the file name unless another one is kept.
    std::string DiskName() const;
    // Keeps `name` as the name on disk; the file name itself when they are equal.
    void SetDiskName(std::string_view name);
    // Keeps the current file name as the name on disk, so it stays when the name changes.
    void PinDiskName();
    // The name on disk follows the file name again.
    void ResetDiskName();

    // A name on disk that is not the file name stays as it is.
    void SetFilename(std::string_view filename);
    void SetTitle(std::string_view title);
    void SetDescription(std::string_view description);

private:
    enum : std::uint8_t {
        kTitleIsName = 1,  // no title bytes: the title is the file name
        kDiskCase = 2,     // the name on disk is the file name with the masked letters flipped
        kDiskOwn = 4,      // the name on disk is kept whole
    };
    struct SParts {
        std::uint8_t flags = kTitleIsName;
        std::string_view filename, title, description;
        // The whole name (kDiskOwn) or the case mask (kDiskCase).
        std::string_view disk;
    };

    // How Build takes its name on disk: it follows the file name (and `disk` is not read),
    // it is `disk` unless that equals the file name, or it is `disk` in any case.
    enum class EDisk { Follow, Keep, Pin };

    SParts Parts() const;
    // The block's bytes, as it was allocated.
    std::size_t BlockSize() const;
    // Gives the block back to the text heap.
    void Release() noexcept;
    // Whether the name on disk, whatever its form, is `name`.
    bool DiskNameIs(std::string_view name) const;
    // The form of the current name on disk, to build again with another text.
    EDisk KeptForm() const;
    // Replaces the block; the views may point into the old one.
    void Build(std::string_view filename, std::string_view title, std::string_view description,
               EDisk mode, std::string_view disk);

    char* block_ = nullptr;
};

static_assert(sizeof(CSongText) == sizeof(void*), "a record's texts are one pointer");
