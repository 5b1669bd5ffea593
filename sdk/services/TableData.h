#pragma once
// TableData: a table of texts read from tab-separated text, one row per
// line (any line ending), fields split at every TAB (empty fields count).
// The localization table is read this way.
#include <string>
#include <string_view>
#include <vector>

namespace Tidekit {

class TableData {
 public:
  using Row = std::vector<std::string>;

  [[nodiscard]] static TableData CreateFromTsv(std::string_view text);

  [[nodiscard]] int RowCount() const { return static_cast<int>(lines.size()); }
  [[nodiscard]] int LineCount() const { return RowCount(); }
  /// Fields of the first row; 0 without rows.
  [[nodiscard]] int ColumnCount() const { return lines.empty() ? 0 : static_cast<int>(lines.front().size()); }
  [[nodiscard]] int IndexCount() const { return ColumnCount(); }

  /// A copy of row `line`.
  [[nodiscard]] Row operator[](int line) const { return lines.at(static_cast<size_t>(line)); }
  /// One field.
  [[nodiscard]] const std::string& operator()(int line, int index) const {
    return lines.at(static_cast<size_t>(line)).at(static_cast<size_t>(index));
  }
  /// Each row's fields joined by "," and followed by "\n".
  [[nodiscard]] std::string ToString() const;

  std::vector<Row> lines;
};

}  // namespace Tidekit
