// CFolderNames: one shared copy of each folder text that a cached song path names.
//
// A collection lives in a handful of folders, so a million paths share a few strings here
// instead of each holding its own copy, and a record keeps only the folder's number. A
// folder, once named, stays for the life of the program: records refer to it by number and
// may outlive any list they were in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A folder text from the shared set; only CFolderNames makes one, so it never dangles.
class CFolderName {
public:
    const std::string& Text() const;
    // The folder's number: 1, 2, ... in the order folders were first named (never 0).
    std::uint32_t Number() const { return number_; }
    // The folder of a number that Number() gave.
    static CFolderName OfNumber(std::uint32_t number) { return CFolderName(number); }

private:
    friend class CFolderNames;
    explicit CFolderName(std::uint32_t number) : number_(number) {}
    std::uint32_t number_;
};

class CFolderNames {
public:
    // The stored copy of `folder` (bytes compared exactly); the same folder for every call
    // with the same text, for the life of the program.
    static CFolderName Intern(std::string_view folder);
    // How many distinct folders have been named so far.
    static std::size_t Count();
};
