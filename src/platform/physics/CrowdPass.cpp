#include "platform/physics/CrowdPass.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace rr {

namespace {

std::uint32_t CellHash(std::int32_t cx, std::int32_t cz) {
  std::uint32_t h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  return h;
}

// One pair: 1 if they touch (0 otherwise), pushed apart when they overlap.
inline int Separate(CrowdMember& a, CrowdMember& b) {
  if (!(a.crowdMask & b.layerBit)) return 0;
  if (a.bottom >= b.top || b.bottom >= a.top) return 0;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float reach = a.radius + b.radius;
  const float d2 = dx * dx + dz * dz;
  const float touch = reach + CrowdPass::kTouchMargin;
  if (d2 >= touch * touch) return 0;
  const float w = a.inverseMass + b.inverseMass;
  if (w <= 0.0f || (!a.awake && !b.awake)) return 1;
  const float dist = std::sqrt(d2);
  // Two centres on one spot part along x, the later member toward +x.
  const float nx = dist > 1e-6f ? dx / dist : 1.0f;
  const float nz = dist > 1e-6f ? dz / dist : 0.0f;
  const float wa = a.inverseMass / w, wb = b.inverseMass / w;
  bool changed = false;
  const float overlap = reach - dist;
  if (overlap > 0.0f) {
    a.x -= nx * overlap * wa;
    a.z -= nz * overlap * wa;
    b.x += nx * overlap * wb;
    b.z += nz * overlap * wb;
    changed = true;
  }
  // Negative when they close in: that part goes, shared as the push is.
  const float closing = (b.vx - a.vx) * nx + (b.vz - a.vz) * nz;
  if (closing < 0.0f) {
    a.vx += nx * closing * wa;
    a.vz += nz * closing * wa;
    b.vx -= nx * closing * wb;
    b.vz -= nz * closing * wb;
    changed = true;
  }
  if (changed) {
    a.moved = a.moved || wa > 0.0f;
    b.moved = b.moved || wb > 0.0f;
  }
  return 1;
}

}  // namespace

int CrowdPass::Run(std::vector<CrowdMember>& members) {
  const std::size_t n = members.size();
  if (n < 2) return 0;
  float widest = 0.0f;
  for (const CrowdMember& m : members) widest = std::max(widest, m.radius);
  const float cell = std::max(2.0f * widest + kTouchMargin, 1e-3f);
  const float perCell = 1.0f / cell;

  cellX_.resize(n);
  cellZ_.resize(n);
  std::int32_t minX = INT32_MAX, minZ = INT32_MAX, maxX = INT32_MIN, maxZ = INT32_MIN;
  for (std::size_t i = 0; i < n; ++i) {
    cellX_[i] = static_cast<std::int32_t>(std::floor(members[i].x * perCell));
    cellZ_[i] = static_cast<std::int32_t>(std::floor(members[i].z * perCell));
    minX = std::min(minX, cellX_[i]);
    maxX = std::max(maxX, cellX_[i]);
    minZ = std::min(minZ, cellZ_[i]);
    maxZ = std::max(maxZ, cellZ_[i]);
  }
  // Where the crowd's box holds few enough cells, every cell has a bucket of its own, row by row,
  // so neighbours lie side by side in memory; a crowd spread thin over a large world is hashed.
  const std::int64_t width = std::int64_t{maxX} - minX + 1, rows = std::int64_t{maxZ} - minZ + 1;
  const bool dense = width * rows <= static_cast<std::int64_t>(16 * n + 4096);
  std::size_t buckets = 1;
  if (dense) {
    buckets = static_cast<std::size_t>(width * rows);
  } else {
    while (buckets < 2 * n) buckets <<= 1;
  }
  const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
  auto bucketOf = [&](std::int32_t cx, std::int32_t cz) {
    return dense ? static_cast<std::uint32_t>((std::int64_t{cz} - minZ) * width + (cx - minX)) : CellHash(cx, cz) & mask;
  };

  // Counting sort of the members by bucket, each bucket in member order, copied so that the
  // members of one cell lie side by side.
  bucket_.resize(n);
  start_.assign(buckets + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    bucket_[i] = bucketOf(cellX_[i], cellZ_[i]);
    ++start_[bucket_[i] + 1];
  }
  for (std::size_t b = 1; b <= buckets; ++b) start_[b] += start_[b - 1];
  cursor_.assign(start_.begin(), start_.end() - 1);
  order_.resize(n);
  sorted_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t k = cursor_[bucket_[i]]++;
    order_[k] = static_cast<std::uint32_t>(i);
    sorted_[k] = Slot{members[i], cellX_[i], cellZ_[i], bucket_[i]};
  }

  // Each pair once: within a cell from its earlier slot, across cells from the cell on the lower
  // side, over the half of the neighbourhood ahead: the next cell in the row and three in the
  // next row. Hashed buckets may hold other cells too, so there the cell is checked.
  int touching = 0;
  auto meet = [&](Slot& a, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t l = from; l < to; ++l) touching += Separate(a.m, sorted_[l].m);
  };
  auto meetCell = [&](Slot& a, std::int32_t cx, std::int32_t cz, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t l = from; l < to; ++l)
      if (sorted_[l].cx == cx && sorted_[l].cz == cz) touching += Separate(a.m, sorted_[l].m);
  };
  static constexpr std::int32_t kAhead[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  std::uint32_t ahead[4] = {0, 0, 0, 0};
  std::int32_t lastX = 0, lastZ = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    Slot& a = sorted_[k];
    const std::uint32_t own = a.bucket;
    if (dense) {
      meet(a, k + 1, start_[own + 1]);
      if (a.cx < maxX) meet(a, start_[own + 1], start_[own + 2]);
      if (a.cz < maxZ) {
        const std::uint32_t below = own + static_cast<std::uint32_t>(width);
        meet(a, start_[a.cx > minX ? below - 1 : below], start_[a.cx < maxX ? below + 2 : below + 1]);
      }
      continue;
    }
    meetCell(a, a.cx, a.cz, k + 1, start_[own + 1]);
    if (k == 0 || a.cx != lastX || a.cz != lastZ) {
      for (int d = 0; d < 4; ++d) ahead[d] = bucketOf(a.cx + kAhead[d][0], a.cz + kAhead[d][1]);
      lastX = a.cx;
      lastZ = a.cz;
    }
    for (int d = 0; d < 4; ++d)
      meetCell(a, a.cx + kAhead[d][0], a.cz + kAhead[d][1], start_[ahead[d]], start_[ahead[d] + 1]);
  }
  for (std::size_t k = 0; k < n; ++k) members[order_[k]] = sorted_[k].m;
  return touching;
}

}  // namespace rr
