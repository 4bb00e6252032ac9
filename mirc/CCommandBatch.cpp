// CCommandBatch: the command batch file of mIRC command lines.
#include "mirc/CCommandBatch.h"

#include "platform/IFileSystem.h"

namespace {

std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

}  // namespace

bool CCommandBatch::Open(EBatchMode mode)
{
    pending_.clear();
    // Writing an empty text is what opens the file: Fresh empties it, Append leaves its content
    // alone.
    open_ =
        fs_ != nullptr && fs_->WriteFileInPlace(path_, std::string(), mode == EBatchMode::Append);
    return open_;
}

void CCommandBatch::WriteLine(const std::string& line)
{
    pending_ += OneLine(line);
    pending_ += "\r\n";
}

void CCommandBatch::WriteLastLine(const std::string& line) { pending_ += OneLine(line); }

bool CCommandBatch::Close()
{
    if (!open_) return false;
    open_ = false;
    // Appends in either mode, because Open has already emptied a Fresh file. fs_ needs no test
    // here: open_ is true only when it was not null.
    const bool ok = pending_.empty() || fs_->WriteFileInPlace(path_, pending_, true);
    pending_.clear();
    return ok;
}
