/*
 * Gathers content faults as text instead of stopping at the first: the stage tables are read
 * first, then the stage layouts, then the localization table, and each check appends to one shared
 * list. The readers throw ContentError, and each catch turns one throw into one entry, so a later
 * check still runs after an earlier one has failed.
 */
#include "game/scene/ContentCheck.h"

#include <set>

#include "engine/resources/Resources.h"
#include "game/core/MyStageManager.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/TSVReaderUtils.h"
#include "game/scene/StageBuilder.h"
#include "sdk/services/LocalizationManager.h"

namespace Velmora {

namespace {

// Every field of one stage-table row that the stage manager reads.
void CheckStageRow(const Table& table, int row, const std::string& resource, std::vector<std::string>& out) {
  try {
    if (TSVReaderUtils::ReadText(table, row, MyStageManager::ColumnId, resource).empty())
      throw ContentError(ContentPlace(resource, row + 1, 1) + "stage table \"" + resource + "\", row " +
                         std::to_string(row) + ", column " + std::to_string(MyStageManager::ColumnId) +
                         ": the stage id is empty");
  } catch (const ContentError& e) {
    out.emplace_back(e.what());
    return;  // a short row: its numbers would only repeat the fault
  }
  for (int column :
       {MyStageManager::ColumnToolGauge, MyStageManager::ColumnSkinGauge, MyStageManager::ColumnMultiStageLevel,
        MyStageManager::ColumnToolAndSkinGauge, MyStageManager::ColumnVip}) {
    // Each column has its own try, so one bad number does not hide the next.
    try {
      (void)TSVReaderUtils::ReadInt(table, row, column, resource);
    } catch (const ContentError& e) {
      out.emplace_back(e.what());
    }
  }
}

void CheckStageTables(std::vector<std::string>& out) {
  for (const char* name : StageBuilder::kTableNames) {
    Table table;
    try {
      table = TSVReaderUtils::Load(name);
    } catch (const ContentError& e) {
      // A table that failed to load is skipped here; the empty `table` would otherwise be reported
      // a second time for having no rows.
      out.emplace_back(ContentPlace(name, 1, 1) + e.what());
      continue;
    }
    // Row 0 is the header, so a table of size 1 has no stages and the loop below does not run.
    if (table.size() < 2)
      out.push_back(ContentPlace(name, 1, 1) + "stage table \"" + std::string(name) +
                    "\": the table has no stage rows");
    for (int row = 1; row < static_cast<int>(table.size()); ++row) CheckStageRow(table, row, name, out);
  }
}

void CheckStageLayouts(std::vector<std::string>& out) {
  for (const std::string& name : StageBuilder::StageObjectNames()) {
    try {
      (void)StageObjectLoader::Load(name);
    } catch (const ContentError& e) {
      out.emplace_back(e.what());
    }
  }
}

void CheckLocalization(std::vector<std::string>& out) {
  using Tidekit::UI::LocalizationManager;
  const std::string name = LocalizationManager::TableName;
  const std::optional<std::string> text = engine::Resources::Current().LoadText(name);
  // Returning here keeps the dereference of `text` below valid.
  if (!text) {
    out.push_back(ContentPlace(name, 1, 1) + "localization table \"" + name + "\": the resource does not exist");
    return;
  }
  for (const auto& p : LocalizationManager::CheckTable(*text))
    out.push_back(ContentPlace(name, p.line, p.column) + "localization table \"" + name + "\", line " +
                  std::to_string(p.line) + ": " + p.what);
}

}  // namespace

std::vector<std::string> ContentCheck::Problems() {
  std::vector<std::string> out;
  CheckStageTables(out);
  CheckStageLayouts(out);
  CheckLocalization(out);
  return out;
}

}  // namespace Velmora
