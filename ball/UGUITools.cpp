#include "ball/UGUITools.h"

#include <algorithm>
#include <cmath>

namespace slingball {

engine::Vector3 UGUITools::GetVerticalDir(const engine::Vector3& a, const engine::Vector3& b) {
    engine::Vector3 d = a - b;
    float len = glm::length(d);
    if (len <= 1e-5f) return {0, 0, 0};
    d /= len;
    return {d.y, -d.x, 0};
}

float UGUITools::GetAngleMin(const engine::Vector3& a, const engine::Vector3& b,
                             const engine::Vector3& c) {
    engine::Vector3 p = b - a;
    engine::Vector3 q = b - c;
    engine::Vector3 d = GetVerticalDir(b, a);
    float dot = glm::dot(d, q);
    float lp = glm::length(p), lq = glm::length(q);
    if (lp <= 1e-5f || lq <= 1e-5f) return 0;
    float cosine = std::clamp(glm::dot(p, q) / (lp * lq), -1.0f, 1.0f);
    float alpha = std::acos(cosine) * engine::kRad2Deg;
    // No horizontal offset (dot = 0) keeps the unsigned angle: straight up is 0, straight
    // down 180, so a drag straight up aims straight up.
    return dot < 0 ? -alpha : alpha;
}

}  // namespace slingball
