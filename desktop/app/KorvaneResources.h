#pragma once
// The program's resources as data tables: menus and context menus, key tables, the toolbar with
// its button images, and the string table (application name, command prompts and tool tips).
// RegisterKorvaneResources files them all in CResources; the main frame and the child frames
// build their menus, keys and toolbar from there. Each table lives in its own file:
// MenuResources.cpp, KeyResources.cpp, ToolbarResources.cpp, StringResources.cpp.
void RegisterMenuResources();
void RegisterKeyResources();
void RegisterToolbarResources();
void RegisterStringResources();

inline void RegisterKorvaneResources()
{
    RegisterStringResources();
    RegisterMenuResources();
    RegisterKeyResources();
    RegisterToolbarResources();
}
