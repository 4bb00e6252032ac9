// CFolderNames: one shared copy of each folder text that a cached song path names.
//
// A collection lives in a handful of folders, so a million paths share a few strings here
// instead of each holding its own copy. A folder, once named, stays for the life of the
// program: records refer to it by address and may outlive any list they were in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A folder text from the shared set; only CFolderNames makes one, so it never dangles.
class CFolderName {
public:
    const std::string& Text() const { return *text_; }

private:
    friend class CFolderNames;
    explicit CFolderName(const std::string* text) : text_(text) {}
    const std::string* text_;
};

class CFolderNames {
public:
    // The stored copy of `folder` (bytes compared exactly); the same address for every
    // call with the same text, for the life of the program.
    static CFolderName Intern(std::string_view folder);
    // How many distinct folders have been named so far.
    static std::size_t Count();
};
