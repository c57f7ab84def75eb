// Writes the program icon as PNG files for the desktop's icon theme: program-icons FOLDER writes
// one FOLDER/korvane-<size>.png for every size the installer installs.
#include "desktop/app/ProgramIcon.h"
#include "platform/shell/IconTheme.h"

#include <QSaveFile>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: program-icons FOLDER\n");
        return 2;
    }
    for (const int nSize : kProgramIconSizes) {
        const std::string strPath = std::string(argv[1]) + "/" + ProgramIconFileName(nSize);
        QSaveFile file(QString::fromStdString(strPath));
        if (!file.open(QIODevice::WriteOnly) || !DrawProgramIcon(nSize).save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "program-icons: cannot write %s\n", strPath.c_str());
            return 1;
        }
    }
    return 0;
}
