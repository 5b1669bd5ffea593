/*
 * Shows alerts one at a time in a single panel and queues those that arrive meanwhile. Show
 * adjusts the button list, then either queues the alert or has Present fill in the texts, call
 * Layout and switch the panel on. OnClickButton closes the alert, presents the next from waiting_
 * in order of arrival and reports the button's index to the callback. current_ marks the panel as
 * taken and also holds the callback.
 */
#include "sdk/services/NativeAlertDialog.h"

#include <algorithm>

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tidekit::UI {
namespace {

constexpr float kWidth = 460;
constexpr float kButtonHeight = 72;

}  // namespace

void NativeAlertDialog::Show(Platform::NativeAlert alert, std::function<void(int)> done) {
  // An alert is closed by its buttons, so one without any gets an "OK", which reports index 0.
  if (alert.buttons.empty()) alert.buttons.emplace_back("OK");
  // There are only MaxButtons slots; surplus labels are dropped from the end, so the other indices
  // don't change.
  if (alert.buttons.size() > MaxButtons) alert.buttons.resize(MaxButtons);
  Pending pending{std::move(alert), std::move(done)};
  if (current_) {
    waiting_.push_back(std::move(pending));
    return;
  }
  Present(std::move(pending));
}

void NativeAlertDialog::Present(Pending pending) {
  if (auto* t = titleLabel.get()) t->text = pending.alert.title;
  if (auto* m = messageLabel.get()) {
    m->text = pending.alert.message;
    m->gameObject().SetActive(!pending.alert.message.empty());
  }
  const size_t count = pending.alert.buttons.size();
  // Goes through every slot, not just `count`, so buttons left over from an earlier alert are
  // hidden.
  for (size_t i = 0; i < MaxButtons; ++i) {
    if (auto* label = buttonLabels[i].get()) label->text = i < count ? pending.alert.buttons[i] : "";
    if (auto* b = buttons[i].get()) b->gameObject().SetActive(i < count);
  }
  Layout(count);
  // Moved only now, since the lines above still read from `pending`.
  current_ = std::move(pending);
  gameObject().SetActive(true);
}

void NativeAlertDialog::Layout(size_t count) {
  // Two buttons side by side, otherwise one per row; the panel grows to fit.
  const bool sideBySide = count == 2;
  const size_t rows = sideBySide ? 1 : count;
  // One row gives 272, whether it holds one button or two; three rows give 200 + 3 * 72 = 416.
  const float height = 200 + kButtonHeight * static_cast<float>(rows);
  if (auto* panel = gameObject().GetComponent<engine::RectTransform>()) panel->sizeDelta = {kWidth, height};
  for (size_t i = 0; i < count; ++i) {
    auto* b = buttons[i].get();
    auto* rect = b ? b->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    if (sideBySide) {
      // Each button is 460 / 2 - 24 = 206 wide with its centre 115 from the middle, which leaves
      // 24 between them and 12 at the sides.
      rect->sizeDelta = {kWidth / 2 - 24, kButtonHeight - 12};
      rect->anchoredPosition = {(i == 0 ? -1.0f : 1.0f) * kWidth / 4, 16};
    } else {
      rect->sizeDelta = {kWidth - 40, kButtonHeight - 12};
      // Positions count up from the bottom, so the first button comes out on top: with three, they
      // are at 160, 88 and 16.
      rect->anchoredPosition = {0, 16 + kButtonHeight * static_cast<float>(rows - 1 - i)};
    }
  }
}

void NativeAlertDialog::OnClickButton(int index) {
  if (!current_) return;
  // Taken out before the reset, which destroys the alert along with its callback.
  auto done = std::move(current_->done);
  current_.reset();
  gameObject().SetActive(false);
  if (!waiting_.empty()) {
    Pending next = std::move(waiting_.front());
    waiting_.pop_front();
    Present(std::move(next));
  }
  // Called last, when the panel's state is settled, so the callback may call Show again: that
  // alert appears at once if the panel is free, or else joins the queue.
  if (done) done(index);
}

NativeAlertDialog& NativeAlertDialog::Build(engine::Transform& parent) {
  using namespace engine;
  auto& panel = GameObject::Create("NativeAlert", &parent);
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.sizeDelta = {kWidth, 300};
  auto& bg = panel.AddComponent<Image>();
  bg.sprite = "rounded";
  bg.cornerRadius = 18;
  bg.color = Color(0.97f, 0.97f, 0.98f, 1);
  auto& dialog = panel.AddComponent<NativeAlertDialog>();

  // `y` is negative and counts down from the panel's top: the title covers 24 to 80 and the
  // message 84 to 180, above the buttons.
  auto label = [&](const char* name, float y, float height, float size, bool bold) -> Text& {
    auto& go = GameObject::Create(name, &panel.transform());
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, y};
    rect.sizeDelta = {-40, height};
    auto& text = go.AddComponent<Text>();
    text.fontSize = size;
    text.bold = bold;
    text.raycastTarget = false;
    return text;
  };
  dialog.titleLabel = &label("Title", -24, 56, 30, true);
  dialog.messageLabel = &label("Message", -84, 96, 24, false);

  for (int i = 0; i < MaxButtons; ++i) {
    auto& go = GameObject::Create("Button" + std::to_string(i + 1), &panel.transform());
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {kWidth - 40, kButtonHeight - 12};
    auto& img = go.AddComponent<Image>();
    img.sprite = "rounded";
    img.color = Color(0.2f, 0.45f, 0.85f, 1);
    auto& button = go.AddComponent<Button>();
    // `i` is captured by value and is the index the alert's callback receives.
    button.onClick.AddListener(engine::WeakCall(&dialog, [i](NativeAlertDialog& d) { d.OnClickButton(i); }));
    dialog.buttons[i] = &button;
    auto& textGo = GameObject::Create("Label", &go.transform());
    textGo.AddComponent<RectTransform>().Stretch();
    auto& text = textGo.AddComponent<Text>();
    text.color = Color::White();
    text.fontSize = 26;
    text.raycastTarget = false;
    dialog.buttonLabels[i] = &text;
  }
  // Stays hidden until Present switches it on.
  panel.SetActive(false);
  return dialog;
}

}  // namespace Tidekit::UI
