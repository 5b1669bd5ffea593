#pragma once
// MyStageManager: maps the saved stage number to a row of the stage table,
// finds the stage object the row names among its children, fills in the
// row's numbers and keeps it as the current stage. Also brings in the
// further ears of a multi-stage group and the VIP customers' stages.
//
// Broken content (a missing table or stage object, a short row, a field
// that is not a number) throws ContentError naming the resource, the row
// and the column; the stage does not start.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"
#include "game/core/TSVReaderUtils.h"
#include "sdk/core/SingletonComponent.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class Stage;
class Ear;

class MyStageManager : public Tidekit::SingletonComponent<MyStageManager> {
 public:
  static constexpr std::string_view ClassName = "MyStageManager";
  /// The first rows are played once; after the last row play resumes here.
  static constexpr int LoopStartIndex = 15;
  static constexpr int StageClearGetItemCount = 1000;

  // Column numbers of the stage table.
  static constexpr int ColumnId = 1;
  static constexpr int ColumnToolGauge = 2;
  static constexpr int ColumnSkinGauge = 4;
  static constexpr int ColumnMultiStageLevel = 6;
  static constexpr int ColumnToolAndSkinGauge = 7;
  static constexpr int ColumnVip = 8;

  // Scene references.
  engine::Ref<Velmora::Ear> EarWhite;
  engine::Ref<Velmora::Ear> EarBlack;
  engine::Ref<engine::GameObject> EarDark;
  std::vector<engine::Ref<Velmora::Stage>> Stages;  ///< development mode only
  bool IsDevelopMode = false;

  int StageCount = 0;
  engine::Ref<Velmora::Stage> StageChache;
  Table DataChache;
  int MultiStageAddIndex = 0;
  std::vector<engine::Ref<Velmora::Stage>> MultiStages;
  int GaugeStageCount = 0;
  engine::Ref<Velmora::Ear> MultiStageBaseEar;
  std::vector<StageType> StageClearGetItems;
  /// Stage objects the scene builder could not make, with the reason; the
  /// loader reports it when a row names one of them.
  std::map<std::string, std::string> StageObjectErrors;
  /// Makes a stage object that is not among the children yet, the first
  /// time a row names it (the scene builds only the stages its load can
  /// play); null when it cannot be made, the reason in StageObjectErrors.
  std::function<Velmora::Stage*(MyStageManager&, const std::string& objectName)> MakeStageObject;

  /// The current stage (loads the table on first use).
  Velmora::Stage* LoadData();
  [[nodiscard]] int StageIndex() const;
  [[nodiscard]] int StageNum() const;
  [[nodiscard]] Velmora::EarInsideType EarInsideType() const;
  [[nodiscard]] std::string StageSettingFileName() const;

  Velmora::Stage* LoadStage(const Table& data);
  Velmora::Stage* LoadStage(const Table& data, int index);
  Velmora::Stage* LoadNextStage();
  Velmora::Stage* LoadNextStageVIP();
  Velmora::Stage* LoadGaugeStage();
  [[nodiscard]] int MultiStageCount() const;
  void SetVIP(int i, int level);
  Velmora::Stage* LoadStageVIP(int i);
  void SetNextStage(Velmora::Stage* stage);
  [[nodiscard]] int CalcStageClearCoin(const Velmora::Stage& stage) const;

  [[nodiscard]] int GaugeBegin() const;
  [[nodiscard]] int GaugeEnd() const;
  [[nodiscard]] int GaugeSkinBegin() const;
  [[nodiscard]] int GaugeSkinEnd() const;
  [[nodiscard]] int GaugeToolAndSkinBegin() const;
  [[nodiscard]] int GaugeToolAndSkinEnd() const;
  [[nodiscard]] StageType StageClearGetItem() const;

  /// "Stage" + the id's pieces, numeric pieces padded to two digits:
  /// "1-2" → "Stage0102", "12" → "Stage12", "3-A" → "Stage03A".
  [[nodiscard]] static std::string StageObjectName(std::string_view id);
  /// "StageVIP0" + the number.
  [[nodiscard]] static std::string VipStageObjectName(int i);
  /// The row index of saved stage number n in a table of `count` rows.
  [[nodiscard]] static int StageIndexFor(int n, int count, int loopStart = LoopStartIndex);

 private:
  Velmora::Stage* FindStage(const std::string& objectName, std::string_view resource, int row);
  /// Begin value of `column` for row `row`: the previous row's end value, or
  /// 0 on the first row or after a full gauge (> 99).
  [[nodiscard]] int BeginValue(const Table& data, int row, int column, std::string_view resource) const;
  void FillGauges(Velmora::Stage& stage, const Table& data, int row, std::string_view resource) const;
};

}  // namespace Velmora
