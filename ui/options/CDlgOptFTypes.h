// CDlgOptFTypes: the "Filetype Options" page: which kinds play, are auto-requested and are
// shown to the public, the three player programs and their load delays.
#pragma once

#include "ui/options/COptionsPage.h"

#include <array>

class CDelayField;
class CIgnoreList;
class CPlaceholderField;
class IFileSystem;
class IPrompter;
class QCheckBox;
class QLabel;
class QPushButton;

class CDlgOptFTypes final : public COptionsPage {
public:
    static constexpr int kPageIndex = 0;

    // `prompter` is the sheet's, for the ignore list that Except... opens.
    CDlgOptFTypes(CJinglorSettings& settings, int& pageIndex, CIgnoreList& ignore, IFileSystem& fs,
                  IPrompter& prompter, QWidget* parent);

    QString Caption() const override { return QStringLiteral("Filetype Options"); }
    QString HelpTopic() const override { return QStringLiteral("options-filetypes"); }
    void OnSetActive() override;
    void OnKillActive() override;

    // Kinds 1..3: the player field, its browse button and the words under it.
    CPlaceholderField* PlayerField(int kind) const { return players_[kind]; }
    QPushButton* BrowseButton(int kind) const { return browse_[kind]; }
    QLabel* ProblemLabel(int kind) const { return problems_[kind]; }
    QCheckBox* PlayBox(int kind) const { return play_[kind]; }

private:
    void CommitPlayer(int kind, const std::string& text);
    void Browse(int kind);
    void ApplyPlayBoxes();
    void RefreshFields();
    void ShowProblem(int kind);

    CIgnoreList& ignore_;
    IFileSystem& fs_;
    IPrompter& prompter_;
    std::array<QCheckBox*, 4> play_{};
    std::array<QCheckBox*, 4> autoRequest_{};
    std::array<QCheckBox*, 4> broadcast_{};
    QCheckBox* color_;
    std::array<CPlaceholderField*, 4> players_{};
    std::array<QPushButton*, 4> browse_{};
    std::array<QLabel*, 4> problems_{};
    std::array<CDelayField*, 4> delays_{};
};
