// CEditInfoCore: the Edit Information dialog's rules apart from its widgets: the entry copy
// it edits, the changed flag, the time field's normalising, and Rename.
#pragma once

#include "library/CSongFile.h"

#include <functional>
#include <string>

class CJinglorSettings;
class CPlayList;
class IPrompter;

class CEditInfoCore {
public:
    // Runs the Rename File dialog for (current name, list); true and the new name on OK.
    using RenameDialog = std::function<bool(const std::string& current, const CPlayList& list,
                                            std::string& newName)>;

    CEditInfoCore(CSongFile entry, CPlayList& list, const CJinglorSettings& settings);

    const CSongFile& Entry() const { return entry_; }
    bool IsChanged() const { return changed_; }

    // The time field lost the focus: the entry takes its length; the text to show instead.
    std::string TimeLeft(const std::string& time);
    // OK: the entry takes the three fields.
    void Take(const std::string& title, const std::string& description, const std::string& time);
    // Renames the entry's file through the dialog; true when the file was renamed.
    bool Rename(const RenameDialog& dialog, IPrompter* prompter);

private:
    CSongFile entry_;
    CPlayList& list_;
    const CJinglorSettings& settings_;
    bool changed_ = false;
};
