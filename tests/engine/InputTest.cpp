#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/input/Input.h"

using namespace engine;

TEST(Input, EventsFoldIntoTheFramesState) {
  // Each row: the events pushed before a frame, then what that frame reads.
  enum Ev { Down, Move, Up };
  struct Frame {
    std::vector<std::pair<Ev, Vector2>> events;
    bool pressed, held, released;
    Vector2 position;
  };
  const std::vector<Frame> script = {
      {{}, false, false, false, {0, 0}},
      {{{Down, {10, 20}}}, true, true, false, {10, 20}},
      {{}, false, true, false, {10, 20}},
      {{{Move, {30, 40}}, {Move, {35, 45}}}, false, true, false, {35, 45}},
      {{{Up, {50, 60}}}, false, false, true, {50, 60}},
      {{}, false, false, false, {50, 60}},
      // A tap inside one frame still reads as pressed and released.
      {{{Down, {1, 1}}, {Up, {2, 2}}}, true, true, true, {2, 2}},
      {{}, false, false, false, {2, 2}},
      // An up without a down, a second down while held: no new edges.
      {{{Up, {3, 3}}}, false, false, false, {3, 3}},
      {{{Down, {4, 4}}}, true, true, false, {4, 4}},
      {{{Down, {5, 5}}}, false, true, false, {5, 5}},
  };
  TestHost host;
  int i = 0;
  for (const Frame& f : script) {
    SCOPED_TRACE(testing::Message() << "frame " << i++);
    for (auto& [ev, p] : f.events) {
      if (ev == Down) host.PointerDown(p);
      if (ev == Move) host.PointerMove(p);
      if (ev == Up) host.PointerUp(p);
    }
    host.Step();
    EXPECT_EQ(Input::GetPointerDown(), f.pressed);
    EXPECT_EQ(Input::GetPointer(), f.held);
    EXPECT_EQ(Input::GetPointerUp(), f.released);
    EXPECT_EQ(Input::pointerPosition(), Vector3(f.position, 0));
  }
  EXPECT_EQ(host.engine().input().pressPosition(), Vector2(4, 4));
  host.engine().input().Reset();
  EXPECT_FALSE(Input::GetPointer());
}
