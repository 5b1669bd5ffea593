#include "game/core/TSVReaderUtils.h"

#include <charconv>

#include "engine/resources/Resources.h"

namespace Velmora {

Table TSVReaderUtils::Parse(std::string_view text) {
  Table table;
  TableRow row;
  std::string field;
  auto endLine = [&] {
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
  endLine();
  return table;
}

Table TSVReaderUtils::Load(const std::string& name) {
  std::optional<std::string> text = engine::Resources::Current().LoadText(name);
  if (!text) throw ContentError("stage table \"" + name + "\": the resource does not exist");
  return Parse(*text);
}

const std::string& TSVReaderUtils::ReadText(const Table& table, int row, int column, std::string_view resource) {
  const std::string where = "stage table \"" + std::string(resource) + "\", row " + std::to_string(row);
  if (row < 0 || row >= static_cast<int>(table.size()))
    throw ContentError(where + ": there is no such row (the table has " + std::to_string(table.size()) +
                       " lines)");
  const TableRow& fields = table[row];
  if (column < 0 || column >= static_cast<int>(fields.size()))
    throw ContentError(where + ", column " + std::to_string(column) + ": the row has only " +
                       std::to_string(fields.size()) + " fields");
  return fields[column];
}

int TSVReaderUtils::ReadInt(const Table& table, int row, int column, std::string_view resource) {
  const std::string& text = ReadText(table, row, column, resource);
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last)
    throw ContentError("stage table \"" + std::string(resource) + "\", row " + std::to_string(row) + ", column " +
                       std::to_string(column) + ": \"" + text + "\" is not a decimal integer");
  return value;
}

}  // namespace Velmora
