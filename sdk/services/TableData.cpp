/*
 * Cuts text into rows at CR, LF or CRLF and rows into fields at tabs, with no quoting or escaping;
 * the comma-joined output does not escape commas either.
 */
#include "sdk/services/TableData.h"

namespace Tidekit {

TableData TableData::CreateFromTsv(std::string_view text) {
  TableData table;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    Row row;
    size_t start = 0;
    while (true) {
      size_t tab = line.find('\t', start);
      row.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    table.lines.push_back(std::move(row));
    if (end == std::string_view::npos) break;
    // CRLF counts as one break: "a\r\nb" gives two rows. "a\n\nb" gives three, the middle one
    // holding a single empty field. A break that ends the text adds no row.
    pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return table;
}

std::string TableData::ToString() const {
  std::string out;
  for (const Row& row : lines) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out += ',';
      out += row[i];
    }
    out += '\n';
  }
  return out;
}

}  // namespace Tidekit
