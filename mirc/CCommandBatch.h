// CCommandBatch: the command batch "jgt_out.tmp", a file of mIRC command lines that the
// companion script runs in one go once it is handed over.
//
// The file is written in place (the peer reads it as soon as it is told, and the queue log
// grows it line by line between hand-overs), never atomically and never deleted.
#pragma once

#include <string>
#include <utility>

class IFileSystem;

inline constexpr const char* kCommandBatchName = "jgt_out.tmp";

enum class EBatchMode {
    Fresh,   // created, or emptied when it exists
    Append,  // created when missing, else written at its end
};

class CCommandBatch {
public:
    CCommandBatch(IFileSystem* fs, std::string path) : fs_(fs), path_(std::move(path)) {}

    // Creates or empties the file (Fresh) or makes sure it exists (Append). False when it
    // cannot be opened; the writer then shows its own message and hands nothing over.
    bool Open(EBatchMode mode);

    // One command line, ended by CR LF. A CR or LF inside the text would end the line and
    // start another command, so each becomes a blank.
    void WriteLine(const std::string& line);
    // The same without a line end (the closing line of a queue report).
    void WriteLastLine(const std::string& line);

    // Writes what was collected at the end of the file. False when the write failed.
    bool Close();

    const std::string& Path() const { return path_; }

private:
    IFileSystem* fs_;
    std::string path_;
    std::string pending_;
    bool open_ = false;
};
