// Desktop entries for the tests that look applications up by their names: a user's and a
// system's applications folder with an entry or two for each rule of the lookup.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvik::platform::testing {

// Writes the file, making its folders.
inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// An application's entry with the name and the lines given.
inline std::string desktopEntry(const std::string& name, const std::string& moreLines = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + moreLines;
}

// The user's folder goes before the system's. Each entry's comment says what it is for.
inline void writeLookupSamples(const std::filesystem::path& user,
                               const std::filesystem::path& system) {
    // StartupWMClass against the class and the instance name; before the ids.
    writeFile(user / "org.example.Tester.desktop",
              desktopEntry("Tester", "StartupWMClass=QuorvikTester\n"));
    writeFile(user / "org.example.Instance.desktop",
              desktopEntry("Instance Only", "StartupWMClass=inst-only\n"));
    writeFile(user / "org.example.Prio.desktop",
              desktopEntry("By Class", "StartupWMClass=Priority\n"));
    // Ids against the names, ignoring case.
    writeFile(user / "CalcFake.desktop", desktopEntry("Calc Fake"));
    writeFile(user / "org.example.IdMatch.desktop", desktopEntry("By Id"));
    // The Exec program against the executable.
    writeFile(user / "org.example.Editor.desktop",
              desktopEntry("Editor", "Exec=/opt/elsewhere/quorvik-fake-editor %F\n"));
    writeFile(user / "org.example.Viewer.desktop",
              desktopEntry("Viewer", "Exec=env LANG=C quorvik-fake-viewer --new\n"));
    // The user's entries hide the system's of their ids, a Hidden one deletes them.
    writeFile(user / "org.example.Shadow.desktop", desktopEntry("Home Shadow"));
    writeFile(system / "org.example.Shadow.desktop", desktopEntry("System Shadow"));
    writeFile(user / "org.example.Gone.desktop",
              desktopEntry("Gone For Good", "StartupWMClass=Gone\nHidden=true\n"));
    writeFile(system / "org.example.Gone.desktop",
              desktopEntry("Still Here", "StartupWMClass=Gone\n"));
    // A subfolder's name is part of the id.
    writeFile(system / "vendor" / "tool.desktop",
              desktopEntry("Vendor Tool", "StartupWMClass=VendorTool\n"));
    // What is not an application's entry is no entry.
    writeFile(user / "org.example.Link.desktop",
              "[Desktop Entry]\nType=Link\nName=A Link\nStartupWMClass=LinkThing\n"
              "URL=https://example.org/\n");
    writeFile(user / "org.example.NoGroup.desktop", "[Something Else]\nName=No\n");
    // The first to claim a StartupWMClass keeps it: by id within a folder, the user's folder
    // before the system's.
    writeFile(user / "b.twin.desktop", desktopEntry("Second Twin", "StartupWMClass=Twin\n"));
    writeFile(user / "a.twin.desktop", desktopEntry("First Twin", "StartupWMClass=Twin\n"));
    writeFile(user / "zz.home.desktop", desktopEntry("Home Claim", "StartupWMClass=Claimed\n"));
    writeFile(system / "aa.system.desktop",
              desktopEntry("System Claim", "StartupWMClass=Claimed\n"));
}

}  // namespace quorvik::platform::testing
