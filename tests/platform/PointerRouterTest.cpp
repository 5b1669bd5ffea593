// The window's pointer: to the game, or to a cover (a full-screen ad) while
// one is up, never to both; a finger held on the game when a cover comes up
// is lifted.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/Input.h"
#include "platform/desktop/window/PointerRouter.h"

namespace {

using engine::Vector2;
using platform::desktop::PointerRouter;

struct FakeCover final : platform::desktop::PointerCover {
  bool up = false;
  std::vector<char> events;  // 'd' down, 'u' up
  bool Covering() const override { return up; }
  void PointerDown(Vector2) override { events.push_back('d'); }
  void PointerUp(Vector2) override { events.push_back('u'); }
};

class PointerRouterTest : public ::testing::Test {
 protected:
  PointerRouterTest() {
    window.letterbox = platform::desktop::Letterbox::Fit(540, 960, 540, 960);
    window.drawableWidth = 540;
    window.drawableHeight = 960;
  }
  void Send(Uint32 type, int x = 100, int y = 100) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else if (type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION) {
      e.tfinger.fingerId = 3;
      e.tfinger.x = static_cast<float>(x) / 540;
      e.tfinger.y = static_cast<float>(y) / 960;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    router.Handle(e, window);
  }
  /// The game's frame: the router's turn, then the engine folds its input.
  void Frame() {
    router.BeforeFrame();
    input.BeginFrame();
  }

  engine::InputState input;
  FakeCover cover;
  PointerRouter router{input, &cover};
  platform::desktop::WindowGeometry window;
};

TEST_F(PointerRouterTest, APressWhileCoveredGoesToTheCoverUntilItIsLifted) {
  cover.up = true;
  Send(SDL_MOUSEBUTTONDOWN);
  Frame();
  cover.up = false;  // the ad closed under the finger
  Send(SDL_MOUSEMOTION, 200, 300);
  Frame();
  EXPECT_FALSE(input.held());
  Send(SDL_MOUSEBUTTONUP);
  Frame();
  EXPECT_FALSE(input.releasedThisFrame());
  EXPECT_EQ(cover.events, (std::vector<char>{'d', 'u'}));
  // The next press is the game's again, at the game's point (y up).
  Send(SDL_MOUSEBUTTONDOWN, 40, 960 - 50);
  Frame();
  EXPECT_TRUE(input.pressedThisFrame());
  EXPECT_NEAR(input.position().x, 40, 1);
  EXPECT_NEAR(input.position().y, 50, 1);
}

TEST_F(PointerRouterTest, AFingerOnTheGameIsLiftedWhenACoverComesUp) {
  for (Uint32 down : {SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN}) {
    SCOPED_TRACE(down == SDL_MOUSEBUTTONDOWN ? "mouse" : "finger");
    cover.up = false;
    cover.events.clear();
    Send(down);
    Frame();
    ASSERT_TRUE(input.held());
    cover.up = true;
    Frame();
    EXPECT_TRUE(input.releasedThisFrame());
    EXPECT_FALSE(input.held());
    Send(down == SDL_MOUSEBUTTONDOWN ? SDL_MOUSEMOTION : SDL_FINGERMOTION, 300, 300);
    Send(down == SDL_MOUSEBUTTONDOWN ? SDL_MOUSEBUTTONUP : SDL_FINGERUP);
    Frame();
    EXPECT_FALSE(input.pressedThisFrame() || input.releasedThisFrame() || input.held());
    // The cover hears only the release, of a press it never had.
    EXPECT_EQ(cover.events, (std::vector<char>{'u'}));
  }
}

}  // namespace
