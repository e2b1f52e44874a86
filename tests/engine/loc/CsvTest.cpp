#include "engine/base/Csv.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads up to the row's own Size, so a row with a cell too many or too few differs from the
// expected list. Get answers "" past the end, so a fixed count would hide a short row.
Rows CellsOf(const CsvTable& table) {
    Rows rows;
    for (const CsvRow& row : table.Rows()) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < row.Size(); ++i)
            cells.push_back(row.Get(i));
        rows.push_back(cells);
    }
    return rows;
}

struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
};

// Expected rows leave out the header. A row whose first cell is empty is dropped without failing
// the parse, even ",,," with its four cells under a two-column header.
TEST(Csv, ParsesRows) {
    const ParseCase cases[] = {
        {"lf", "key,a\nx,1\ny,2\n", {{"x", "1"}, {"y", "2"}}},
        {"crlf without final break", "key,a\r\nx,1\r\ny,2", {{"x", "1"}, {"y", "2"}}},
        {"byte order mark", "\xEF\xBB\xBFkey,a\nx,1\n", {{"x", "1"}}},
        {"quoted comma", "key,a\nx,\"[101,102]\"\n", {{"x", "[101,102]"}}},
        {"doubled quotes", "key,a\nx,\"say \"\"hi\"\"\"\n", {{"x", "say \"hi\""}}},
        {"line break in a cell becomes LF", "key,a\r\nx,\"one\r\ntwo\"\r\n", {{"x", "one\ntwo"}}},
        {"empty first cell and blank line skipped", "key,a\n,ignored\n\n,,,\nx,1\n", {{"x", "1"}}},
        {"empty cells", "key,a,b\nx,\"\",\n", {{"x", "", ""}}},
        {"quote inside a plain cell is text", "key,a\nx,5\" screen\n", {{"x", "5\" screen"}}},
        {"utf-8 text", "key,ko\nbtn,확인\n", {{"btn", "확인"}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CsvResult result = Csv::Parse(c.text);
        ASSERT_TRUE(result.Ok()) << result.ErrorText();
        // Tested in each case, so the byte order mark must be gone from the first column's name as
        // well.
        EXPECT_EQ(result.Value().Columns()[0], "key");
        EXPECT_EQ(CellsOf(result.Value()), c.rows);
    }
}

struct ErrorCase {
    const char* name;
    std::string text;
    int line;
    std::string fragment;
};

TEST(Csv, ReportsErrorsWithLines) {
    const ErrorCase cases[] = {
        {"unterminated quote", "key,a\nx,1\ny,\"open\nmore\n", 3, "line 3: quoted cell is not closed"},
        {"text after closing quote", "key,a\nx,\"a\"b\n", 2, "unexpected text after a closing quote"},
        {"empty text", "", 1, "no header line"},
        {"unnamed column", "key,,b\n", 1, "column 2 has no name"},
        {"repeated column", "key,a,a\n", 1, "column 'a' appears twice"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        CsvResult result = Csv::Parse(c.text);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Err().line, c.line);
        EXPECT_NE(result.ErrorText().find(c.fragment), std::string::npos) << result.ErrorText();
    }
}

TEST(Csv, ARowWithAnotherCellCountIsLeftOutAndNamed) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> rows;
        int line;
        std::string fragment;
    };
    const Case cases[] = {
        {"too many cells", "key,a\nx,1,2\ny,3\n", {{"y", "3"}}, 2, "line 2: expected 2 cells, found 3"},
        {"too few cells", "key,a,b\nx,1\ny,2,3\n", {{"y", "2", "3"}}, 2, "expected 3 cells, found 2"},
        {"line counted across a multi-line cell",
         "key,a\nx,\"1\n2\"\ny,1,2\n",
         {{"x", "1\n2"}},
         4,
         "line 4:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvResult result = Csv::Parse(c.text);
        ASSERT_TRUE(result.Ok()) << result.ErrorText();
        EXPECT_EQ(CellsOf(result.Value()), c.rows);
        // An assertion rather than an expectation, because the lines below index element 0.
        ASSERT_EQ(result.Value().SkippedRows().size(), 1u);
        EXPECT_EQ(result.Value().SkippedRows()[0].line, c.line);
        EXPECT_NE(result.Value().SkippedRows()[0].message.find(c.fragment), std::string::npos)
            << result.Value().SkippedRows()[0].message;
    }
}

TEST(Csv, RowsAnswerByColumnAndIndex) {
    CsvResult result = Csv::Parse("key,ko,en\nbtn_ok,확인,OK\n\nbtn_no,취소,Cancel\n");
    ASSERT_TRUE(result.Ok());
    const CsvTable& table = result.Value();
    EXPECT_TRUE(table.HasColumn("en"));
    EXPECT_FALSE(table.HasColumn("ja"));
    ASSERT_EQ(table.Rows().size(), 2u);

    const CsvRow& row = table.Rows()[1];
    EXPECT_EQ(row.Line(), 4);
    EXPECT_EQ(row.Get("en"), "Cancel");
    EXPECT_EQ(row.Get(1), "취소");
    // Get gives "" for an index or column that does not exist, just as for an empty cell; Find
    // returning null tells the two apart.
    EXPECT_EQ(row.Get(7), "");
    EXPECT_EQ(row.Get("ja"), "");
    EXPECT_EQ(row.Find("ja"), nullptr);
    EXPECT_TRUE(row.Has("ko"));
    const std::map<std::string, std::string> expected{{"key", "btn_no"}, {"ko", "취소"}, {"en", "Cancel"}};
    EXPECT_EQ(row.ToMap(), expected);
}

TEST(Csv, MissingFileIsAFailureWithoutLine) {
    CsvResult result = Csv::ReadFile("/nonexistent/folder/table.csv");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Err().line, 0);
    EXPECT_NE(result.ErrorText().find("/nonexistent/folder/table.csv"), std::string::npos);
}

} // namespace
} // namespace eng
