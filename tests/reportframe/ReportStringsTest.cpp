/*
 * Tests the report label table. GetInstallLocation reads an install folder from a regedit-style
 * registry file named by QUORIX_REGISTRY. LoadReportStrings looks for reportstrings.ini under that
 * folder, or under the default c:\vs, with drive paths mapped onto the machine root QUORIX_ROOT.
 * It fills the global ReportStrings table from the file's [Strings] section, and GetReportString
 * looks labels up there, returning a label without an entry unchanged. Each test writes its
 * registry and label files into a temporary folder, then loads and looks labels up.
 */
#include "reportframe/ReportStrings.h"

#include <string>

#include <gtest/gtest.h>

#include "reportframe/InstallLocation.h"
#include "support/EnvironmentScope.h"
#include "support/FileOpenCounter.h"
#include "support/TempDir.h"

namespace {

// Install starts every registry file it writes with this header and the qxreports key below, so
// the value lookup always finds the key and only the value varies.
const char kHeader[] = "Windows Registry Editor Version 5.00\r\n\r\n";
const char kUninstall[] =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\qxreports]\r\n";

// A machine root (QUORIX_ROOT) in a temporary folder and a registry file
// that names the install folder, as a site has them.
class LabelTableTest : public ::testing::Test {
protected:
    // ReportStrings is a global that outlives each test. Clearing it here and in the destructor
    // keeps one test's labels from answering another test's lookups.
    LabelTableTest() { REPORTFRAME::ReportStrings.clear(); }
    ~LabelTableTest() override { REPORTFRAME::ReportStrings.clear(); }

    // installLocation is the registry text as regedit writes it (escaped).
    void Install(const std::string& installLocation) {
        // The value is pasted in as given, so callers pass it escaped: the C++ literal "C:\\\\Q"
        // puts C:\\Q into the file, which the lookup reads back as C:\Q.
        dir_.Write("registry.reg", std::string(kHeader) + kUninstall +
                                       "\"DisplayName\"=\"Quorix reports\"\r\n" +
                                       "\"InstallLocation\"=\"" + installLocation + "\"\r\n");
    }

    // Paths are relative to the machine root, where a drive path such as
    // C:\Reports\reportstrings.ini is found at Reports/reportstrings.ini.
    void Labels(const std::string& relativePath, const std::string& text) {
        dir_.Write(relativePath, text);
    }

    // Declared before root_ and registry_, so the folder exists when they take its path. Members
    // are destroyed in reverse order, so the environment is restored before the folder goes.
    TESTSUPPORT::TempDir dir_;
    TESTSUPPORT::EnvironmentScope root_{"QUORIX_ROOT", dir_.Path()};
    // registry.reg need not exist yet; each test writes it before the first lookup.
    TESTSUPPORT::EnvironmentScope registry_{"QUORIX_REGISTRY", dir_.File("registry.reg")};
};

TEST_F(LabelTableTest, InstallLocationComesFromTheRegistryWithItsSuffixes) {
    struct Case {
        const char* what;
        const char* registry;  // InstallLocation as written in the file; null: no value
        const char* suffixes[3];
        const char* expected;
    } const cases[] = {
        {"plain folder",
         "C:\\\\Quorix\\\\Reports",
         {"\\reportstrings.ini", "", ""},
         "C:\\Quorix\\Reports\\reportstrings.ini"},
        {"trailing backslash kept",
         "C:\\\\Quorix\\\\",
         {"\\reportstrings.ini", "", ""},
         "C:\\Quorix\\\\reportstrings.ini"},
        {"all suffixes", "C:\\\\Q", {"\\a", "\\b", "\\c"}, "C:\\Q\\a\\b\\c"},
        {"first suffix empty", "C:\\\\Q", {"", "\\b", "\\c"}, "C:\\Q"},
        {"second suffix empty", "C:\\\\Q", {"\\a", "", "\\c"}, "C:\\Q\\a"},
        {"empty value", "", {"\\reportstrings.ini", "", ""}, "c:\\vs\\reportstrings.ini"},
        {"no value", nullptr, {"\\reportstrings.ini", "", ""}, "c:\\vs\\reportstrings.ini"},
    };
    // Each case rewrites registry.reg in full, so no value carries over from the previous case.
    for (const Case& c : cases) {
        if (c.registry) {
            Install(c.registry);
        } else {
            // The key exists but holds no InstallLocation value, which must give the same fallback
            // as an empty value.
            dir_.Write("registry.reg", std::string(kHeader) + kUninstall);
        }
        EXPECT_EQ(REPORTFRAME::GetInstallLocation("qxreports", "InstallLocation", "c:\\vs",
                                                  c.suffixes[0], c.suffixes[1], c.suffixes[2]),
                  c.expected)
            << c.what;
    }
    Install("C:\\\\Q");
    // The key and value names match whatever their case.
    EXPECT_EQ(REPORTFRAME::GetInstallLocation("QXREPORTS", "installlocation", "d", "", "", ""),
              "C:\\Q");
    // An unknown key gives the default with its suffix, d\x.
    EXPECT_EQ(REPORTFRAME::GetInstallLocation("other", "InstallLocation", "d", "\\x", "", ""),
              "d\\x");
    // A text that needs more than the 1023 bytes offered cannot be read.
    Install("C:\\\\" + std::string(1019, 'l'));
    EXPECT_EQ(REPORTFRAME::GetInstallLocation("qxreports", "InstallLocation", "d", "", "", ""),
              "C:\\" + std::string(1019, 'l'));
    Install("C:\\\\" + std::string(1020, 'l'));
    EXPECT_EQ(REPORTFRAME::GetInstallLocation("qxreports", "InstallLocation", "d", "", "", ""),
              "d");
}

TEST_F(LabelTableTest, LabelsFromTheInstalledFileReplaceExactSpellingsOnly) {
    // The installed folder contains a space, so the path is used as read and not split on blanks.
    Install("C:\\\\Program Files\\\\Quorix Reports");
    // Spaces around = are trimmed and surrounding double quotes are dropped from a value. Only the
    // [Strings] section is read, as the Name case below shows.
    Labels("Program Files/Quorix Reports/reportstrings.ini",
           "; Labels of the reports\r\n"
           "[Strings]\r\n"
           "Room = Chambre\r\n"
           "tenant=Locataire\r\n"
           "Mailbox=\r\n"
           "MWI on=\"Voyant allum\xC3\xA9\"\r\n"
           "[Other]\r\n"
           "Name=Nom\r\n");
    // One load feeds every lookup in the loop below.
    REPORTFRAME::LoadReportStrings();
    struct Case {
        const char* label;
        const char* expected;
    } const cases[] = {
        {"Room", "Chambre"},
        {"room", "room"},      // the table is case-sensitive
        {"Tenant", "Tenant"},  // key spelled in another case
        {"tenant", "Locataire"},
        {"Mailbox", "Mailbox"},  // empty value keeps the label
        {"MWI on", "Voyant allum\xC3\xA9"},
        {"Name", "Name"},  // other section
        {"Not answered", "Not answered"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The empty label maps to itself, like any label with no entry.
        EXPECT_EQ(REPORTFRAME::GetReportString(c.label), c.expected) << c.label;
    }
}

TEST_F(LabelTableTest, ALoadReadsTheLabelFileOnceHoweverManyLabelsItHolds) {
    Install("C:\\\\Reports");
    std::string text = "[Strings]\r\nRoom=Chambre\r\n";
    // 80000 entries make a file of more than a megabyte, enough that reading it once per key would
    // show up as many opens.
    for (int i = 0; i < 80000; ++i) {
        text += "Label" + std::to_string(i) + "=Text" + std::to_string(i) + "\r\n";
    }
    dir_.Write("Reports/reportstrings.ini", text);
    // Set up after the file is written and before the load, so only the load's opens are counted.
    TESTSUPPORT::FileOpenCounter opens(dir_.File("Reports/reportstrings.ini"));
    REPORTFRAME::LoadReportStrings();
    EXPECT_EQ(opens.Opens(), 1);
    EXPECT_EQ(REPORTFRAME::GetReportString("Room"), "Chambre");
    EXPECT_EQ(REPORTFRAME::GetReportString("Label100"), "Text100");
    // Past the section listing's cut.
    EXPECT_EQ(REPORTFRAME::GetReportString("Label79999"), "Label79999");
}

TEST_F(LabelTableTest, WithoutARegistryTheDefaultFolderIsUsed) {
    // The registry file is made absent, so the default c:\vs is used, found at vs/ under the root.
    // The file also shows that [STRINGS] matches despite its case and that plain LF line ends are
    // read.
    registry_.Set(dir_.File("absent.reg"));
    Labels("vs/reportstrings.ini", "[STRINGS]\nRoom=Zimmer\n");
    REPORTFRAME::LoadReportStrings();
    EXPECT_EQ(REPORTFRAME::GetReportString("Room"), "Zimmer");
}

TEST_F(LabelTableTest, ALoadReplacesTheWholeTableAndAMissingFileLeavesIt) {
    Install("C:\\\\Reports");
    Labels("Reports/reportstrings.ini", "[Strings]\nRoom=Chambre\nTenant=Locataire\n");
    REPORTFRAME::LoadReportStrings();
    ASSERT_EQ(REPORTFRAME::GetReportString("Tenant"), "Locataire");

    Labels("Reports/reportstrings.ini", "[Strings]\nRoom=Zimmer\n");
    REPORTFRAME::LoadReportStrings();
    EXPECT_EQ(REPORTFRAME::GetReportString("Room"), "Zimmer");
    // The second load rebuilds the table from scratch: Tenant, absent from the new file, reverts
    // to its label instead of keeping Locataire.
    EXPECT_EQ(REPORTFRAME::GetReportString("Tenant"), "Tenant");

    // No file: nothing is loaded and nothing is taken away.
    Install("C:\\\\Elsewhere");
    REPORTFRAME::LoadReportStrings();
    EXPECT_EQ(REPORTFRAME::GetReportString("Room"), "Zimmer");
}

TEST_F(LabelTableTest, LabelsStayEnglishWhenTheFileOrSectionIsMissing) {
    Install("C:\\\\Reports");
    struct Case {
        const char* what;
        const char* file;  // relative to the machine root; null: none
        std::string text;
    } const cases[] = {
        {"no file", nullptr, ""},
        {"no section", "Reports/reportstrings.ini", "[Other]\nRoom=Chambre\n"},
        {"section without keys", "Reports/reportstrings.ini", "[Strings]\n; Room=Chambre\n"},
        {"a folder in its place", "Reports/reportstrings.ini/inner", "[Strings]\nRoom=Chambre\n"},
    };
    for (const Case& c : cases) {
        // A fresh root per case, so the previous case's file cannot be found; the registry still
        // names C:\Reports.
        TESTSUPPORT::TempDir root;
        root_.Set(root.Path());
        if (c.file) {
            // In the last case the file goes one level deeper, which makes reportstrings.ini a
            // folder.
            root.Write(c.file, c.text);
        }
        REPORTFRAME::LoadReportStrings();
        // The table must be empty, not merely lacking Room.
        EXPECT_TRUE(REPORTFRAME::ReportStrings.empty()) << c.what;
        EXPECT_EQ(REPORTFRAME::GetReportString("Room"), "Room") << c.what;
    }
}

TEST_F(LabelTableTest, DamagedFilesNeverStopTheLoad) {
    std::string garbage;
    // 8192 bytes computed in a loop, used as a whole registry file in one case and as a whole
    // label file in another.
    for (int i = 0; i < 8192; ++i) {
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    }
    const std::string goodLabels = "[Strings]\nRoom=Chambre\n";
    // The std::string(text, n) forms keep embedded NULs that a plain literal would cut off. 34
    // bytes reach the CR LF after ports, and 27 bytes include the three trailing NULs. In the
    // labels case the value ends at its first NUL, giving Cham.
    struct Case {
        const char* what;
        std::string registry;  // whole registry file
        std::string
            labels;  // label file at c:\Reports, or at c:\vs when the registry gives nothing
        const char* room;
    } const cases[] = {
        {"garbage registry", garbage, goodLabels, "Chambre"},
        {"registry with NULs",
         std::string(kHeader) + kUninstall +
             std::string("\"InstallLocation\"=\"C:\\\\Re\0ports\"\r\n", 34),
         goodLabels, "Chambre"},
        {"registry cut in the value",
         std::string(kHeader) + kUninstall + "\"InstallLocation\"=\"C:\\\\Rep", goodLabels,
         "Chambre"},
        {"registry with a 10 MB line",
         std::string(kHeader) + kUninstall + "\"Junk\"=\"" + std::string(10 * 1024 * 1024, 'j') +
             "\"\r\n" + "\"InstallLocation\"=\"C:\\\\Reports\"\r\n",
         goodLabels, "Chambre"},
        {"garbage labels", "", garbage, "Room"},
        {"labels with NULs", "", std::string("[Strings]\nRoom=Cham\0bre\n\0\0\0", 27), "Cham"},
        {"labels after a 10 MB line", "",
         std::string(10 * 1024 * 1024, 'x') + "\n[Strings]\nRoom=Chambre\n", "Chambre"},
        // The line fills the section buffer; what follows it is past the cut.
        {"labels behind a 10 MB entry", "",
         "[Strings]\n" + std::string(10 * 1024 * 1024, 'x') + "\nRoom=Chambre\n", "Room"},
        {"labels cut", "", "[Strings]\nRoom=Chambre\nTen", "Chambre"},
    };
    for (const Case& c : cases) {
        TESTSUPPORT::TempDir root;
        root_.Set(root.Path());
        // An empty registry field stands for a well-formed registry naming C:\Reports.
        dir_.Write("registry.reg", c.registry.empty()
                                       ? std::string(kHeader) + kUninstall +
                                             "\"InstallLocation\"=\"C:\\\\Reports\"\r\n"
                                       : c.registry);
        // The labels go under Reports only when the registry plainly names C:\Reports, escaped and
        // with its closing quote; otherwise they go under vs, the default the load must fall back
        // to. For example, the NUL and the cut registries lack that text and expect the default.
        const bool registryNamesReports =
            c.registry.empty() || c.registry.find("C:\\\\Reports\"") != std::string::npos;
        root.Write(registryNamesReports ? "Reports/reportstrings.ini" : "vs/reportstrings.ini",
                   c.labels);
        // Cleared for each case, because the fixture clears only per test and a previous case's
        // Chambre would hide a failed load.
        REPORTFRAME::ReportStrings.clear();
        REPORTFRAME::LoadReportStrings();
        EXPECT_EQ(REPORTFRAME::GetReportString("Room"), c.room) << c.what;
    }
}

}  // namespace
