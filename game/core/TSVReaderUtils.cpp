/*
 * Splits text tables into rows of fields and reads single cells, with errors that carry a position
 * in the file. Load has the resource system parse a table through Parse; ReadInt goes through
 * ReadText, so the bounds are checked before any conversion. A table keeps no positions, so a bad
 * cell's place is measured again from the fields before it.
 */
#include "game/core/TSVReaderUtils.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace Velmora {

namespace {

// The character column just after `count` fields of a row and their TABs:
// where field `count` begins.
int TsvFieldColumn(const TableRow& fields, int count) {
  int column = 1;
  // Each field adds its width in characters plus one for its TAB: for "ab", "c" and a count of 1
  // this gives 1 + 2 + 1 = 4, where "c" begins.
  for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i)
    column += PositionInText(fields[i], fields[i].size()).column - 1 + 1;
  return column;
}

}  // namespace

std::string ContentPlace(std::string_view resource, int line, int column) {
  std::string file(resource);
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    if (auto source = e->resources().SourceFileOf(file)) file = *source;
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

TextPosition PositionInText(std::string_view text, size_t offset) {
  TextPosition p;
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++p.line;
      p.column = 1;
    } else if (c != '\r' && (c & 0xC0) != 0x80) {
      ++p.column;  // UTF-8 continuation bytes belong to the character before
    }
  }
  return p;
}

Table TSVReaderUtils::Parse(std::string_view text) {
  Table table;
  TableRow row;
  std::string field;
  auto endLine = [&] {
    // Moving leaves the source in an unspecified state, so field and row are cleared before reuse.
    row.push_back(std::move(field));
    field.clear();
    table.push_back(std::move(row));
    row.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endLine();
    } else if (c == '\n') {
      endLine();
    } else if (c == '\t') {
      row.push_back(std::move(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  // Closes the last line, which no separator ends. Text that ends in a line break therefore gets a
  // final row with one empty field, and so does empty text.
  endLine();
  return table;
}

Table TSVReaderUtils::Load(const std::string& name) {
  // Read and split once per run: every scene load asks for the same tables.
  auto table =
      engine::Resources::Current().LoadParsed<Table>(name, [](const std::string& text) { return Parse(text); });
  if (!table) throw ContentError("stage table \"" + name + "\": the resource does not exist");
  return *table;
}

// Rows are the table's lines from 0 (the header), so row r is line r + 1.
const std::string& TSVReaderUtils::ReadText(const Table& table, int row, int column, std::string_view resource) {
  const std::string where = "stage table \"" + std::string(resource) + "\", row " + std::to_string(row);
  if (row < 0 || row >= static_cast<int>(table.size())) {
    const int lines = static_cast<int>(table.size());
    throw ContentError(ContentPlace(resource, std::max(lines, 1), 1) + where +
                       ": there is no such row (the table has " + std::to_string(lines) + " lines)");
  }
  const TableRow& fields = table[row];
  if (column < 0 || column >= static_cast<int>(fields.size())) {
    const int end = TsvFieldColumn(fields, static_cast<int>(fields.size())) - 1;  // just after the last field
    throw ContentError(ContentPlace(resource, row + 1, end) + where + ", column " + std::to_string(column) +
                       ": the row has only " + std::to_string(fields.size()) + " fields");
  }
  // The reference points into `table` and is valid only as long as that table lives unchanged.
  return fields[column];
}

int TSVReaderUtils::ReadInt(const Table& table, int row, int column, std::string_view resource) {
  const std::string& text = ReadText(table, row, column, resource);
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars skips no leading space and takes no plus sign. It stops at the first character that
  // does not fit, so "12a" fails on `end != last`, and a value too large for int fails on `ec`.
  auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last)
    throw ContentError(ContentPlace(resource, row + 1, TsvFieldColumn(table[row], column)) + "stage table \"" +
                       std::string(resource) + "\", row " + std::to_string(row) + ", column " + std::to_string(column) +
                       ": \"" + text + "\" is not a decimal integer");
  return value;
}

}  // namespace Velmora
