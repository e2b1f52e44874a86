/*
 * Checks how CSV text becomes rows of typed cells, mostly by writing a small table to a temporary
 * folder and reading it back through CSVReader. The cases cover quoting, skipped lines, rows of
 * the wrong width and a missing file, with a log capture where a message is expected. The last
 * test needs no file: it compares the reader's line and cell splitting with the regular
 * expressions the reader publishes.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVReader.h"
#include "engine/base/Log.h"
#include "tests/game/data/DataPrinters.h"

namespace {

/// A temporary folder for CSV files, removed afterwards.
class CSVReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs a
        // writable buffer and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-csv-XXXXXX").string();
        _folder = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(_folder, ec);
    }

    std::string Write(const std::string& text) {
        // The name is fixed, so a second Write in the same test replaces the first table.
        const std::string path = _folder + "/table.csv";
        // Binary mode keeps the \r\n of the test data as written. The temporary stream closes at
        // the end of this statement, so the text is on disk before the path is returned.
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
    // After C++ escaping, the second cell has three quotes on each side and all six go; the third
    // loses both of its backslashes.
    const auto rows = CSVReader::Read(Write("a,b,c\nx,\"\"\"quoted\"\"\",back\\sla\\sh\n"), false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("b"), CsvValue("quoted"));
    EXPECT_EQ(rows[0].at("c"), CsvValue("backslash"));
}

TEST_F(CSVReaderTest, RowsWithAnEmptyFirstCellAreSkipped) {
    // Two lines drop out, the one that starts with a comma and the blank one, which leaves the
    // rows starting with 1 and 2.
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

TEST_F(CSVReaderTest, RowsOfTheWrongWidthAreLoggedAndReadAsFarAsTheyGo) {
    eng::LogCapture capture;
    const std::string path = Write("a,b,a\n1,2,3,4\n5,6\n7,8,9\n");
    const auto rows = CSVReader::Read(path, false);
    ASSERT_EQ(rows.size(), 3u);
    // The later of two columns named alike wins; cells past the last column are dropped.
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0].at("a"), CsvValue(int32_t(3)));
    EXPECT_EQ(rows[0].at("b"), CsvValue(int32_t(2)));
    // A short line gives the columns it has.
    EXPECT_EQ(rows[1].size(), 2u);
    EXPECT_EQ(rows[1].at("a"), CsvValue(int32_t(5)));
    EXPECT_EQ(rows[2].at("a"), CsvValue(int32_t(9)));
    EXPECT_TRUE(capture.Contains("[CSVReader] " + path + ": line 2 has 4 cells for 3 columns"));
    EXPECT_TRUE(capture.Contains("[CSVReader] " + path + ": line 3 has 2 cells for 3 columns"));
    EXPECT_FALSE(capture.Contains("line 4"));
    EXPECT_TRUE(capture.Contains("column 'a' appears twice"));
}

TEST_F(CSVReaderTest, SplittingAgreesWithTheLineAndCellExpressions) {
    const std::regex cellBreak{std::string(CSVReader::SPLIT_RE)};
    const std::regex lineBreak{std::string(CSVReader::LINE_SPLIT_RE)};
    auto split = [](std::string_view text, const std::regex& re) {
        const std::string s(text);
        std::vector<std::string> parts;
        // Index -1 selects the stretches between the matches instead of the matches themselves.
        std::sregex_token_iterator it(s.begin(), s.end(), re, -1), end;
        for (; it != end; ++it)
            parts.push_back(*it);
        // The iterator gives no empty piece after a separator at the very end, so it is added
        // here: ",," yields two pieces from the loop and a third from this line.
        if (s.empty() || std::regex_search(s.substr(s.size() - 1), re)) parts.emplace_back();
        return parts;
    };
    auto strings = [](const std::vector<std::string_view>& views) {
        return std::vector<std::string>(views.begin(), views.end());
    };
    // The lines include doubled, unclosed and misplaced quotes, where a splitter that merely
    // toggles on quotes is most likely to part from the expression.
    for (std::string_view line : {"a,b,c", "1,\"x, y\",3", "\"a\"\"b\",c", "x,\"unclosed, q", ",,",
                                  "\"\",\"\"", "a,\"b,\"c\",d\",e"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(strings(CSVReader::SplitCells(line)), split(line, cellBreak));
    }
    for (std::string_view text : {"a\r\nb", "a\n\rb", "a\r\rb", "a\n\nb", "a\r\n\r\nb\n", "a\r"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(strings(CSVReader::SplitLines(text)), split(text, lineBreak));
    }
}

} // namespace
