// CQtTrash: the freedesktop.org Trash through QFile::moveToTrash.
#pragma once

#include "platform/ITrash.h"

class CQtTrash final : public ITrash {
public:
    bool CanTrash(const std::string& path) const override;
    bool MoveToTrash(const std::string& path) override;
};
