#pragma once
// A shell link as a freedesktop desktop entry of type Application, so that menus list it: a
// launcher of a program (Exec is the quoted program) or of a document (Exec opens the quoted
// document with xdg-open, which picks the user's program for it). The entry's Name is the link
// file's name without ".desktop", its Comment the description, its Icon the icon's theme name.
#include <string>

class CShellLink {
public:
    enum class EKind { Program, Document };

    explicit CShellLink(EKind kind) : m_kind(kind) {}

    // The target; a relative path is made absolute from the current folder when saved.
    void SetPath(const std::string& strPath) { m_strPath = strPath; }
    void SetDescription(const std::string& strDescription) { m_strDescription = strDescription; }
    void SetIcon(const std::string& strIconName) { m_strIcon = strIconName; }

    // The entry's text for a link named strName; empty when a value cannot be written into an
    // entry (no target, or a text that is not UTF-8 or holds a control character).
    std::string Text(const std::string& strName) const;
    // Writes the link file (replacing an older one safely) and marks it executable, which
    // desktops ask of launchers they trust. False, with Error(), when it cannot.
    bool Save(const std::string& strLinkFile);

    const std::string& Error() const { return m_strError; }

private:
    EKind m_kind;
    std::string m_strPath;
    std::string m_strDescription;
    std::string m_strIcon;
    std::string m_strError;
};
