#include "platform/shell/IconTheme.h"

#include "platform/shell/DesktopFolders.h"

std::string ThemeIconPath(const CShellEnvironment& env, int nSize, const std::string& strIconName)
{
    const std::string strData = env.DataHome();
    if (strData.empty())
        return {};
    const std::string strSize = std::to_string(nSize);
    const std::string strFolder = strData + "/icons/hicolor/" + strSize + "x" + strSize + "/apps";
    return MakeFolders(strFolder) ? strFolder + "/" + strIconName + ".png" : std::string();
}
