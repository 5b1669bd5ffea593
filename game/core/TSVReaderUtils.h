#pragma once
// TSVReaderUtils: the stage tables' reader. A table is lines separated by
// CR LF, LF or CR (each one separator; empty lines kept), fields by TAB
// (empty fields kept). ContentError is what broken content throws: its
// message begins with the place, "FILE:LINE:COLUMN: " (lines and columns
// from 1, columns in characters), and names the resource, the row and the
// column of the table.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

using TableRow = std::vector<std::string>;
using Table = std::vector<TableRow>;

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// "FILE:LINE:COLUMN: " for a place in the text resource `resource`: FILE is
/// the file it is read from, or the resource's name when its text lies in
/// memory (or no engine runs).
[[nodiscard]] std::string ContentPlace(std::string_view resource, int line, int column);
/// The line and column (from 1, the column in UTF-8 characters) of the
/// byte at `offset` of `text`; an offset past the end is the end.
struct TextPosition {
  int line = 1;
  int column = 1;
};
[[nodiscard]] TextPosition PositionInText(std::string_view text, size_t offset);

class TSVReaderUtils {
 public:
  /// The named text resource as rows of fields. Throws ContentError when
  /// the resource does not exist.
  [[nodiscard]] static Table Load(const std::string& name);
  [[nodiscard]] static Table Parse(std::string_view text);
  /// Field `column` of row `row` as a decimal integer. Throws ContentError
  /// naming resource, row and column when the row is missing, the row is too
  /// short, or the field is not a decimal integer.
  [[nodiscard]] static int ReadInt(const Table& table, int row, int column, std::string_view resource);
  /// Field `column` of row `row` as text (same errors for a missing field).
  [[nodiscard]] static const std::string& ReadText(const Table& table, int row, int column, std::string_view resource);
};

}  // namespace Velmora
