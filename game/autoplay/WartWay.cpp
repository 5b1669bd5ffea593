/*
 * Tries the straight leg from the origin first. If a wart blocks it, a Dijkstra search runs over
 * the origin, the goal and rings of points around the warts, joined where WartLegClear allows. The
 * result holds only the next point to head for and the cost of the whole way.
 */
#include "game/autoplay/WartWay.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Autoplay {

namespace {

using engine::Vector3;

constexpr int kWayCorners = 16;  // corners around each wart
// Legs between neighbouring corners cut inside the ring. With clearance 1 they pass the wart at
// 1.08 * cos(pi/16), about 1.06, so still outside it.
constexpr float kWayRingMargin = 0.08f;
constexpr float kWayArrived = 0.03f;  // a corner this close is reached

// Distance from p to the segment a-b.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A leg of almost no length counts as the point a, which avoids a division by zero.
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + ab * t - p);
}

bool WartLegClear(const std::vector<Vector3>& warts, const Vector3& a, const Vector3& b, float clearance) {
  for (const Vector3& w : warts) {
    // With clearance 0.5 and an end 0.3 from the wart, the leg must stay 0.29 away; the 0.01 slack
    // absorbs rounding.
    const float need = std::min({clearance, glm::length(a - w), glm::length(b - w)}) - 0.01f;
    if (SegmentDistance(w, a, b) < need) return false;
  }
  return true;
}

}  // namespace

std::optional<WartWay> FindWartWay(const std::vector<Vector3>& warts, const Vector3& goal, const Vector3& forward,
                                   const Vector3& across, const std::function<bool(const Vector3&)>& reachable,
                                   float clearance) {
  if (WartLegClear(warts, Vector3(0), goal, clearance)) return WartWay{goal, glm::length(goal)};
  std::vector<Vector3> nodes{Vector3(0), goal};
  const Vector3 side = glm::normalize(glm::cross(forward, across));
  for (const Vector3& w : warts)
    for (int k = 0; k < kWayCorners; ++k) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(k) / kWayCorners;
      const Vector3 q = w + (across * std::cos(a) + side * std::sin(a)) * (clearance + kWayRingMargin);
      const bool free =
          std::all_of(warts.begin(), warts.end(), [&](const Vector3& o) { return glm::length(q - o) >= clearance; });
      if (free && reachable(q)) nodes.push_back(q);
    }
  // Dijkstra from the contact point; legs are tested when first needed.
  const size_t n = nodes.size();
  std::vector<float> cost(n, 1e9f);
  // n means "no predecessor"; node 0 is the origin and node 1 the goal.
  std::vector<size_t> from(n, n);
  std::vector<bool> done(n, false);
  cost[0] = 0;
  for (size_t round = 0; round < n; ++round) {
    size_t u = n;
    for (size_t i = 0; i < n; ++i)
      if (!done[i] && cost[i] < 1e8f && (u == n || cost[i] < cost[u])) u = i;
    // Stops when nothing more can be reached or the goal's cost is final.
    if (u == n || u == 1) break;
    done[u] = true;
    for (size_t v = 1; v < n; ++v) {
      if (done[v]) continue;
      const float c = cost[u] + glm::length(nodes[v] - nodes[u]);
      // The cost is compared first, so the warts are tested only for legs that would shorten the
      // way.
      if (c < cost[v] && WartLegClear(warts, nodes[u], nodes[v], clearance)) cost[v] = c, from[v] = u;
    }
  }
  if (from[1] == n) return std::nullopt;
  // The first corner the tool is not already at.
  std::vector<size_t> way{1};
  while (from[way.back()] != 0) way.push_back(from[way.back()]);
  // The list runs from goal to start, hence the reverse walk; the goal stays chosen if every
  // corner is within reach.
  size_t first = 1;
  for (auto it = way.rbegin(); it != way.rend(); ++it)
    if (glm::length(nodes[*it]) >= kWayArrived) {
      first = *it;
      break;
    }
  return WartWay{nodes[first], cost[1]};
}

}  // namespace Velmora::Autoplay
