/*
 * Folds the saved stage number into a table row, turns that row's id into an object name, finds or
 * makes the stage object of that name, and writes the row's gauges, coins and flags onto it.
 * LoadData starts this chain and keeps the result in StageChache, which the gauge getters read.
 * StageCount has to be set before StageIndex is asked, because the wrap-around is computed from
 * it. LoadNextStage and LoadGaugeStage walk the rows LoadData left in DataChache, so they depend
 * on an earlier table load. SetVIP takes another route: it picks stages by number and borrows only
 * the gauges of the current row.
 */
#include "game/core/MyStageManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"

namespace Velmora {

namespace {

// Throws instead of returning null, so callers can use the result without a check of their own.
GameMaster& Master() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) throw ContentError("the stage manager needs a game master in the scene");
  return *gm;
}

// A lone sign or an empty piece is not a number; "+7" is.
bool IsInteger(std::string_view piece) {
  if (piece.empty()) return false;
  size_t i = (piece[0] == '-' || piece[0] == '+') ? 1 : 0;
  if (i == piece.size()) return false;
  // The cast matters because isdigit is undefined for negative char values, which bytes outside
  // ASCII can produce.
  for (; i < piece.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(piece[i]))) return false;
  return true;
}

}  // namespace

// ---- Names and positions ----

std::string MyStageManager::StageObjectName(std::string_view id) {
  // Each dash ends a piece, and numeric and text pieces are treated separately: "007-B" gives "07"
  // and then "B", so the name is "Stage07B". An empty piece adds nothing, and "100" stays
  // "Stage100" because padding only fills up to two digits.
  std::string name = "Stage";
  size_t start = 0;
  while (true) {
    const size_t dash = id.find('-', start);
    std::string_view piece = id.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
    if (IsInteger(piece)) {
      // The number's digits without a sign or leading zeros, padded to two;
      // done on the text, so an id of any length has a name.
      const bool negative = piece[0] == '-';
      std::string_view digits = piece[0] == '-' || piece[0] == '+' ? piece.substr(1) : piece;
      while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
      if (negative && digits != "0") name += "-";
      if (digits.size() < 2) name += '0';
      name += digits;
    } else {
      name += piece;
    }
    // The check comes after the piece is appended, so the last piece, or an id with no dash at
    // all, is still included.
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  return name;
}

std::string MyStageManager::VipStageObjectName(int i) { return "StageVIP0" + std::to_string(i); }

// With 20 rows and loopStart 15, n = 19 gives 19, n = 20 gives 15, n = 24 gives 19 and n = 25
// gives 15 again. With 10 rows, n = 12 gives 2. An empty table gives 0, which also keeps the
// modulo from dividing by zero.
int MyStageManager::StageIndexFor(int n, int count, int loopStart) {
  if (count <= 0) return 0;
  if (n < 0) n = 0;
  if (n < count) return n;
  // The first rows are played once; a table no longer than them cycles whole.
  if (count <= loopStart) return n % count;
  // The divisor is positive here because the case count <= loopStart has already returned.
  return loopStart + (n - count) % (count - loopStart);
}

int MyStageManager::StageNum() const { return Master().StageNum(); }

int MyStageManager::StageIndex() const {
  // Development mode loops over its whole list: with 3 stages, number 4 gives 0 + (4 - 3) % 3 = 1.
  // While StageCount is still 0 the result is 0.
  return StageIndexFor(StageNum(), StageCount, IsDevelopMode ? 0 : LoopStartIndex);
}

Velmora::EarInsideType MyStageManager::EarInsideType() const {
  return Master().IsMultiStageMode ? Velmora::EarInsideType::Multi : Velmora::EarInsideType::Single;
}

std::string MyStageManager::StageSettingFileName() const {
  // Tested before the multi-stage mode, so this flag decides the table when both are on.
  if (Master().UseRewardUnlockToolSkin) return "velmora_AB11";
  if (EarInsideType() == Velmora::EarInsideType::Multi) return "velmora_multi";
  return "velmora";
}

// ---- Loading ----

Velmora::Stage* MyStageManager::LoadData() {
  if (IsDevelopMode) {
    // Set before StageIndex is called below, which would otherwise wrap by an outdated count. The
    // list is consulted on each call, and nothing is stored in StageChache on this path.
    StageCount = static_cast<int>(Stages.size());
    if (Stages.empty()) throw ContentError("stage manager in development mode: the list of stages is empty");
    Velmora::Stage* stage = Stages[StageIndex()].get();
    if (!stage) throw ContentError("stage manager in development mode: a listed stage is missing");
    return stage;
  }
  // Whatever StageChache holds wins, including a stage put there by SetVIP or SetNextStage, and
  // the table is not read again.
  if (Velmora::Stage* cached = StageChache.get()) return cached;

  StageClearGetItems.clear();
  StageClearGetItems.reserve(StageClearGetItemCount);
  // Slots 19, 39, 59 and so on hold a coin, which makes 50 coins in 1000 slots.
  for (int i = 0; i < StageClearGetItemCount; ++i)
    StageClearGetItems.push_back(i % 20 == 19 ? StageType::Coin : StageType::None);

  // DataChache is filled before LoadStage runs because FindStage looks into it to place an error
  // message.
  DataChache = TSVReaderUtils::Load(StageSettingFileName());
  // Row 0 is the header, so a table of 21 rows has 20 stages.
  StageCount = static_cast<int>(DataChache.size()) - 1;
  if (StageCount < 1)
    throw ContentError(ContentPlace(StageSettingFileName(), 1, 1) + "stage table \"" + StageSettingFileName() +
                       "\": the table has no stage rows");
  StageChache = LoadStage(DataChache);
  return StageChache.get();
}

Velmora::Stage* MyStageManager::LoadStage(const Table& data) {
  const std::string resource = StageSettingFileName();
  // Stage index 0 is table row 1, since the header takes row 0.
  const int row = StageIndex() + 1;
  Velmora::Stage* s = LoadStage(data, row);
  if (Master().IsMultiStageMode) {
    // The rows after this one that share its group level are the group's
    // further ears. The level is read before the row is loaded, so that the
    // first row of the next group never overwrites a stage of this one.
    for (int r = row + 1; r < static_cast<int>(data.size()); ++r) {
      // The comparison works because LoadStage has just stored the first row's level on s. A group
      // must be contiguous: the first row with another level ends it. MultiStages receives only
      // the later rows, not the first.
      if (TSVReaderUtils::ReadInt(data, r, ColumnMultiStageLevel, resource) != s->MultiStageLevel) break;
      MultiStages.emplace_back(LoadStage(data, r));
    }
  }
  return s;
}

// Fills the scene object itself, not a copy, so loading a row again overwrites its numbers and
// draws a new coin reward. The level is written in multi-stage mode only and otherwise keeps its
// old value.
Velmora::Stage* MyStageManager::LoadStage(const Table& data, int index) {
  const std::string resource = StageSettingFileName();
  const std::string name = StageObjectName(TSVReaderUtils::ReadText(data, index, ColumnId, resource));
  engine::Log::Info("StageID: " + name);
  Velmora::Stage* stage = FindStage(name, resource, index);
  FillGauges(*stage, data, index, resource);
  stage->StageClearCoin = CalcStageClearCoin(*stage);
  if (Master().IsMultiStageMode)
    stage->MultiStageLevel = TSVReaderUtils::ReadInt(data, index, ColumnMultiStageLevel, resource);
  stage->VipValue = TSVReaderUtils::ReadInt(data, index, ColumnVip, resource);
  return stage;
}

// Looks among the direct children first, then asks MakeStageObject, and throws if both fail, so
// callers never receive null. A row of -1 means the name did not come from the table.
Velmora::Stage* MyStageManager::FindStage(const std::string& objectName, std::string_view resource, int row) {
  for (engine::Transform* child : transform().children())
    if (child->gameObject().name() == objectName)
      if (auto* stage = child->gameObject().GetComponent<Velmora::Stage>()) return stage;
  // A name already listed in StageObjectErrors is not tried again.
  if (MakeStageObject && !StageObjectErrors.count(objectName))
    if (Velmora::Stage* made = MakeStageObject(*this, objectName)) return made;
  std::string message = "no stage object named \"" + objectName + "\"";
  // Looked up after the attempt above, so a reason recorded during that attempt reaches the
  // message.
  if (auto it = StageObjectErrors.find(objectName); it != StageObjectErrors.end()) message += " (" + it->second + ")";
  // The id is the row's second field: it begins after the first and its TAB.
  int idColumn = 1;
  if (row >= 0 && row < static_cast<int>(DataChache.size()) && !DataChache[row].empty())
    idColumn = PositionInText(DataChache[row][0], DataChache[row][0].size()).column + 1;
  // Rows count from 0 in the code, while the place in the file gets row + 1.
  if (row >= 0)
    throw ContentError(ContentPlace(resource, row + 1, idColumn) + "stage table \"" + std::string(resource) +
                       "\", row " + std::to_string(row) + ", column " + std::to_string(ColumnId) + ": " + message);
  throw ContentError("stage manager: " + message);
}

// End values 30, 60, 100, 20 in rows 1 to 4 give begin values 0, 30, 60, 0. Row 1 must not look
// back, because the row above it is the header and its text would fail to read as a number.
int MyStageManager::BeginValue(const Table& data, int row, int column, std::string_view resource) const {
  if (row <= 1) return 0;
  const int previous = TSVReaderUtils::ReadInt(data, row - 1, column, resource);
  return previous > 99 ? 0 : previous;
}

void MyStageManager::FillGauges(Velmora::Stage& stage, const Table& data, int row, std::string_view resource) const {
  stage.EndNewToolGauge = TSVReaderUtils::ReadInt(data, row, ColumnToolGauge, resource);
  stage.BeginNewToolGauge = BeginValue(data, row, ColumnToolGauge, resource);
  stage.EndSkinGauge = TSVReaderUtils::ReadInt(data, row, ColumnSkinGauge, resource);
  stage.BeginSkinGauge = BeginValue(data, row, ColumnSkinGauge, resource);
  // With this mode off the combined gauge fields keep the values they had.
  if (Master().IsToolAndSkinGaugeMode) {
    stage.EndToolAndSkinGauge = TSVReaderUtils::ReadInt(data, row, ColumnToolAndSkinGauge, resource);
    stage.BeginToolAndSkinGauge = BeginValue(data, row, ColumnToolAndSkinGauge, resource);
  }
}

Velmora::Stage* MyStageManager::LoadNextStage() {
  // Raised before use: with stage index 4 the group starts at row 5, and the first call loads row
  // 4 + 1 + 1 = 6. Group levels are not compared here; only the end of the table gives null.
  MultiStageAddIndex += 1;
  const int row = StageIndex() + MultiStageAddIndex + 1;
  // A group that ends on the last row has no next ear.
  if (row >= static_cast<int>(DataChache.size())) return nullptr;
  return LoadStage(DataChache, row);
}

Velmora::Stage* MyStageManager::LoadNextStageVIP() {
  const int i = MultiStageAddIndex;
  MultiStageAddIndex += 1;
  if (i + 1 >= static_cast<int>(MultiStages.size())) return nullptr;
  return MultiStages[i].get();
}

// Loads every row of the current group in turn and returns the last one, leaving the number of
// rows in GaugeStageCount.
Velmora::Stage* MyStageManager::LoadGaugeStage() {
  const std::string resource = StageSettingFileName();
  int c = 0;
  const int first = StageIndex() + 1;
  Velmora::Stage* s = LoadStage(DataChache, first);
  const int level = TSVReaderUtils::ReadInt(DataChache, first, ColumnMultiStageLevel, resource);
  for (int r = first + 1;; ++r) {
    // Counted before either exit, so the first row is included: a group of three ends with c = 3,
    // whether another level or the end of the table stops it.
    c += 1;
    if (r >= static_cast<int>(DataChache.size())) break;
    if (TSVReaderUtils::ReadInt(DataChache, r, ColumnMultiStageLevel, resource) != level) break;
    s = LoadStage(DataChache, r);
  }
  GaugeStageCount = c;
  return s;
}

int MyStageManager::MultiStageCount() const {
  return GaugeStageCount != 0 ? GaugeStageCount : static_cast<int>(MultiStages.size());
}

// A VIP stage has no row of its own, so it takes the gauges of the row the saved stage number
// points to. The table is read into a local variable and DataChache stays untouched, but
// StageCount is renewed first because StageIndex needs it.
Velmora::Stage* MyStageManager::LoadStageVIP(int i) {
  const std::string name = VipStageObjectName(i);
  Velmora::Stage* stage = FindStage(name, "", -1);
  const std::string resource = StageSettingFileName();
  const Table data = TSVReaderUtils::Load(resource);
  StageCount = static_cast<int>(data.size()) - 1;
  FillGauges(*stage, data, StageIndex() + 1, resource);
  stage->StageClearCoin = CalcStageClearCoin(*stage);
  return stage;
}

// Makes VIP i the current stage and, in multi-stage mode, draws the further ones at random. At
// level 12 with i = 2 the candidates are 1, 3, 4 and two are taken; at level 5 with i = 3 only 4
// is left.
void MyStageManager::SetVIP(int i, int level) {
  StageChache = LoadStageVIP(i);
  MultiStages.clear();
  if (!Master().IsMultiStageMode) return;
  std::vector<int> candidates = level > 10 ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{3, 4};
  const size_t further = level > 10 ? 2 : 1;
  // Removing i keeps the same VIP stage from appearing twice in one group.
  candidates.erase(std::remove(candidates.begin(), candidates.end(), i), candidates.end());
  engine::Random& random = engine::Engine::Current().random();
  // Fisher-Yates shuffle: each pass fixes position k - 1. It relies on Range leaving out its upper
  // bound, as index k would lie outside the unshuffled part.
  for (size_t k = candidates.size(); k > 1; --k)
    std::swap(candidates[k - 1], candidates[random.Range(0, static_cast<int>(k))]);
  for (size_t k = 0; k < further && k < candidates.size(); ++k) MultiStages.emplace_back(LoadStageVIP(candidates[k]));
}

void MyStageManager::SetNextStage(Velmora::Stage* stage) { StageChache = stage; }

// VIP is tested before gold, so a stage with both flags pays 500. With the upper bound left out,
// gold pays 100 to 150 and an ordinary stage 30 to 50.
int MyStageManager::CalcStageClearCoin(const Velmora::Stage& stage) const {
  if (stage.IsVIP) return 500;
  engine::Random& random = engine::Engine::Current().random();
  if (stage.IsGold) return random.Range(100, 151);
  return random.Range(30, 51);
}

// ---- Values for the clear screen ----

namespace {
// Null until a stage is cached, in which case the getters below answer 0.
const Velmora::Stage* Current(const MyStageManager& m) { return m.StageChache.get(); }
}  // namespace

int MyStageManager::GaugeBegin() const { return Current(*this) ? Current(*this)->BeginNewToolGauge : 0; }
int MyStageManager::GaugeEnd() const { return Current(*this) ? Current(*this)->EndNewToolGauge : 0; }
int MyStageManager::GaugeSkinBegin() const { return Current(*this) ? Current(*this)->BeginSkinGauge : 0; }
int MyStageManager::GaugeSkinEnd() const { return Current(*this) ? Current(*this)->EndSkinGauge : 0; }

int MyStageManager::GaugeToolAndSkinBegin() const {
  const Velmora::Stage* s = Current(*this);
  if (!s) return 0;
  const GameMaster& gm = Master();
  // When both flags are on, the tool gauge stands in for the combined one. GaugeToolAndSkinEnd
  // uses the same test, and the two must stay alike or the bar would mix two columns.
  return gm.IsMultiStageMode && gm.UseRewardUnlockToolSkin ? s->BeginNewToolGauge : s->BeginToolAndSkinGauge;
}

int MyStageManager::GaugeToolAndSkinEnd() const {
  const Velmora::Stage* s = Current(*this);
  if (!s) return 0;
  const GameMaster& gm = Master();
  return gm.IsMultiStageMode && gm.UseRewardUnlockToolSkin ? s->EndNewToolGauge : s->EndToolAndSkinGauge;
}

StageType MyStageManager::StageClearGetItem() const {
  if (IsDevelopMode) return StageType::None;
  int i = StageNum();
  // Once LoadGaugeStage has counted a group of three, stage number 17 becomes slot 19, which holds
  // a coin.
  if (Master().IsMultiStageMode) i += MultiStageCount() - 1;
  // Covers numbers past the last slot and a list that LoadData has not filled yet.
  if (i < 0 || i >= static_cast<int>(StageClearGetItems.size())) return StageType::None;
  return StageClearGetItems[i];
}

}  // namespace Velmora
