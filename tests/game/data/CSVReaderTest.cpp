#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "data/CSVReader.h"
#include "engine/base/Log.h"
#include "tests/game/data/DataPrinters.h"

namespace {

/// A temporary folder for CSV files, removed afterwards.
class CSVReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-csv-XXXXXX").string();
        _folder = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    std::string Write(const std::string& text) {
        const std::string path = _folder + "/table.csv";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string _folder;
};

TEST_F(CSVReaderTest, MissingFileIsLoggedAndEmpty) {
    eng::LogCapture capture;
    const std::string path = _folder + "/nothing.csv";
    EXPECT_TRUE(CSVReader::Read(path, false).empty());
    EXPECT_TRUE(capture.ContainsExact("CSV file not found: " + path));
}

TEST_F(CSVReaderTest, RowsMapColumnsToTypedCells) {
    const auto rows =
        CSVReader::Read(Write(" id ,name,list\r\n1,apple,\"[1,2]\"\r\n2,\"pear, ripe\",[]\r\n"), false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("id"), CsvValue(int32_t(1)));
    EXPECT_EQ(rows[0].at("name"), CsvValue("apple"));
    EXPECT_EQ(rows[0].at("list"), CsvValue("[1,2]"));
    EXPECT_EQ(rows[1].at("name"), CsvValue("pear, ripe"));
    EXPECT_EQ(rows[1].at("list"), CsvValue("[]"));
}

TEST_F(CSVReaderTest, QuotesAtTheEndsAndEveryBackslashGo) {
    const auto rows = CSVReader::Read(Write("a,b,c\nx,\"\"\"quoted\"\"\",back\\sla\\sh\n"), false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("b"), CsvValue("quoted"));
    EXPECT_EQ(rows[0].at("c"), CsvValue("backslash"));
}

TEST_F(CSVReaderTest, RowsWithAnEmptyFirstCellAreSkipped) {
    const auto rows = CSVReader::Read(Write("a,b\n1,x\n,text here\n\n2,y\n"), false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("a"), CsvValue(int32_t(2)));
}

TEST_F(CSVReaderTest, SkipFirstDataColumnDropsTheLineAfterTheHeader) {
    const auto rows = CSVReader::Read(Write("a,b\nint,string\n1,x\n2,y\n"), true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("a"), CsvValue(int32_t(1)));
    // A blank line right after the header is the one skipped: the first data row stays.
    const auto kept = CSVReader::Read(Write("a,b\n\n1,x\n"), true);
    ASSERT_EQ(kept.size(), 1u);
}

TEST_F(CSVReaderTest, HeaderOnlyGivesNoRows) {
    EXPECT_TRUE(CSVReader::Read(Write("a,b\n"), false).empty());
    EXPECT_TRUE(CSVReader::Read(Write(""), false).empty());
}

TEST_F(CSVReaderTest, MalformedFileIsLoggedAndEmpty) {
    eng::LogCapture capture;
    const std::string path = Write("a,b\n1,2,3\n");
    EXPECT_TRUE(CSVReader::Read(path, false).empty());
    EXPECT_TRUE(capture.Contains("[CSVReader] " + path + ": line 2"));
}

} // namespace
