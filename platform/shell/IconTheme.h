#pragma once
// The program icon in the user's icon theme: PNG files of several sizes in the hicolor theme of
// the data folder ($XDG_DATA_HOME/icons/hicolor/<n>x<n>/apps/<name>.png), found by desktop
// entries and the MIME database through the icon's name alone.
#include "platform/shell/ShellEnvironment.h"

#include <string>

inline constexpr const char* kProgramIconName = "korvane";
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon of one size as the distribution folder carries it: korvane-<size>.png.
inline std::string ProgramIconFileName(int nSize)
{
    return std::string(kProgramIconName) + "-" + std::to_string(nSize) + ".png";
}

// Where the icon of that size goes, its folders made (mode 0700 where missing). Empty when there
// is no data folder or the folders cannot be made.
std::string ThemeIconPath(const CShellEnvironment& env, int nSize, const std::string& strIconName);
