// The stage-table reader: separators, empty fields and lines, and the
// errors that name the resource, the row and the column.
#include <gtest/gtest.h>

#include "game/core/TSVReaderUtils.h"

namespace {

using Velmora::ContentError;
using Velmora::TSVReaderUtils;

TEST(TSVReaderTest, EachLineBreakSeparatesOneLineAndEmptyFieldsStay) {
  const struct {
    const char* text;
    size_t lines;
  } cases[] = {
      {"a\tb\r\nc\td", 2}, {"a\tb\nc\td", 2}, {"a\tb\rc\td", 2}, {"a\n\nb", 3},  // an empty line is a row
      {"a\r\n", 2},     // a final line break leaves an empty last row
      {"a\n\r\nb", 3},  // LF then CR LF: two separators
  };
  for (const auto& c : cases) EXPECT_EQ(TSVReaderUtils::Parse(c.text).size(), c.lines) << c.text;
  const auto table = TSVReaderUtils::Parse("x\t\t\ty");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0], (Velmora::TableRow{"x", "", "", "y"}));
}

TEST(TSVReaderTest, ReadIntReadsDecimalsAndNamesWhereItFails) {
  const auto table = TSVReaderUtils::Parse("h\th\th\n1\t-4\t12\n2\t7x\t\n3");
  EXPECT_EQ(TSVReaderUtils::ReadInt(table, 1, 1, "velmora"), -4);
  EXPECT_EQ(TSVReaderUtils::ReadInt(table, 1, 2, "velmora"), 12);
  const struct {
    int row, column;
    const char* message;
  } errors[] = {
      {2, 1, "stage table \"velmora\", row 2, column 1: \"7x\" is not a decimal integer"},
      {2, 2, "stage table \"velmora\", row 2, column 2: \"\" is not a decimal integer"},
      {3, 1, "stage table \"velmora\", row 3, column 1: the row has only 1 fields"},
      {4, 0, "stage table \"velmora\", row 4: there is no such row"},
  };
  for (const auto& e : errors) {
    try {
      (void)TSVReaderUtils::ReadInt(table, e.row, e.column, "velmora");
      ADD_FAILURE() << "no error for row " << e.row << " column " << e.column;
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(e.message), std::string::npos) << error.what();
    }
  }
}

// Each error begins with its place, "FILE:LINE:COLUMN: ", the column in
// characters where the field begins (or, for a short row, just after it).
// With no engine running the file is the resource's name.
TEST(TSVReaderTest, ErrorsBeginWithTheLineAndColumnOfTheField) {
  const auto table = TSVReaderUtils::Parse("h\th\th\n1\t-4\t12\n2\t7x\t\n3\nüé\tx");
  const struct {
    int row, column;
    const char* place;
  } errors[] = {
      {2, 1, "velmora:3:3: "},  // "7x"
      {2, 2, "velmora:3:6: "},  // the empty field after "7x" and its TAB
      {3, 1, "velmora:4:2: "},  // just after the only field
      {4, 1, "velmora:5:4: "},  // two characters of four bytes, then a TAB
      {5, 0, "velmora:5:1: "},  // past the last line
  };
  for (const auto& e : errors) {
    try {
      (void)TSVReaderUtils::ReadInt(table, e.row, e.column, "velmora");
      ADD_FAILURE() << "no error for row " << e.row << " column " << e.column;
    } catch (const ContentError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(e.place, 0), 0u) << error.what();
    }
  }
}

}  // namespace
