/*
 * Keeps one banner object for the whole process and reuses it. Show looks it up with Find, makes
 * it with Build if there is none, then sets the text, restarts the countdown and activates the
 * object. Update counts down and deactivates the object at zero, so a later Show can bring the
 * same one back.
 */
#include "sdk/storage/StorageNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tidekit::Storage {

StorageNotice* StorageNotice::Find() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (e == nullptr) return nullptr;
  // An object waiting to be destroyed is skipped, so Show builds a new banner instead of writing
  // to one about to vanish. A root that has the name but not the component does not end the
  // search.
  for (const auto& go : e->objects())
    if (!go->isPendingDestroy() && go->transform().parent() == nullptr && go->name() == ObjectName)
      if (auto* notice = go->GetComponent<StorageNotice>()) return notice;
  return nullptr;
}

StorageNotice& StorageNotice::Build() {
  using namespace engine;
  auto& root = GameObject::Create(std::string(ObjectName));
  DontDestroyOnLoad(root);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = 32600;  // above the game, the ads screen and the SDK's dialogs
  auto& group = root.AddComponent<CanvasGroup>();
  group.interactable = false;
  group.blocksRaycasts = false;  // the game goes on under it

  auto& stripObject = GameObject::Create("Banner", &root.transform());
  auto& strip = stripObject.AddComponent<RectTransform>();
  strip.anchorMin = {0, 1};
  strip.anchorMax = {1, 1};
  strip.pivot = {0.5f, 1};
  // The anchors span the parent's width, so -24 leaves 12 units free on each side: a 1080-wide
  // parent gives a strip of 1056. The height is a plain 96, as both anchors share one y.
  strip.sizeDelta = {-24, 96};
  strip.anchoredPosition = {0, -12};
  auto& back = stripObject.AddComponent<Image>();
  back.sprite = "rounded";
  back.cornerRadius = 16;
  back.color = Color(0.72f, 0.16f, 0.14f, 0.92f);
  back.raycastTarget = false;

  auto& labelObject = GameObject::Create("Message", &strip.transform());
  auto& labelRect = labelObject.AddComponent<RectTransform>();
  labelRect.Stretch();
  labelRect.sizeDelta = {-32, -12};
  auto& label = labelObject.AddComponent<Text>();
  label.fontSize = 22;
  label.bold = true;
  label.color = Color(1, 1, 1, 1);
  label.raycastTarget = false;

  auto& notice = root.AddComponent<StorageNotice>();
  notice.label_ = &label;
  return notice;
}

void StorageNotice::Show(const std::string& message) {
  if (engine::Engine::CurrentOrNull() == nullptr) return;
  StorageNotice* notice = Find();
  if (notice == nullptr) notice = &Build();
  if (auto* label = notice->label_.get()) label->text = message;
  // Set anew, not added to: a call with 3 seconds left puts it back to 8.
  notice->secondsLeft_ = ShowSeconds;
  notice->gameObject().SetActive(true);
}

bool StorageNotice::Showing() const { return gameObject().activeInHierarchy() && secondsLeft_ > 0; }

const std::string& StorageNotice::message() const {
  // Static, so the reference returned without a label stays valid after the call.
  static const std::string none;
  const engine::Text* label = label_.get();
  return label != nullptr ? label->text : none;
}

void StorageNotice::Update() {
  // Unscaled time keeps the countdown going while the game's time scale is zero.
  secondsLeft_ -= engine::Time::unscaledDeltaTime();
  if (secondsLeft_ <= 0) gameObject().SetActive(false);
}

}  // namespace Tidekit::Storage
