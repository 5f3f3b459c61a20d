/*
 * Packs recorded frames into one byte vector and reads them back in the same order. Append writes
 * what differs from the last length and driving input it stored, and Reader::Next keeps running
 * copies of both, so a frame can be decoded only after the frames before it. The bytes carry no
 * field names or frame marks, so the two methods must handle the same fields in the same order; a
 * change to one needs the same change in the other.
 */
#include "platform/tools/ReplayTape.h"

#include <cstring>
#include <functional>

namespace rr {
namespace {

// The low four bits of a frame's first byte; the high four hold the number of driving reads. Two
// reads and a new length give 0x21.
enum : std::uint8_t { kLength = 1, kChanges = 2, kFocus = 4, kHeld = 8 };
constexpr int kReadsShift = 4;
// In the four count bits, 15 means that the real count follows as a varint, so exactly 15 reads
// take this form too.
constexpr std::uint32_t kReadsEscape = 15;
enum : std::uint8_t { kSteer = 1, kThrottle = 2, kBrake = 4, kHandbrake = 8, kHandbrakeOn = 16 };

struct Writer {
  std::vector<std::uint8_t>& out;
  void Byte(std::uint8_t b) { out.push_back(b); }
  // Seven bits a byte, lowest group first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
  void Varint(std::uint32_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
  }
  // Interleaves the signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2,
  // 3.
  void Int(int v) { Varint((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31)); }
  // Copies the raw bits, so the value read back is exactly the one recorded.
  void Float(float f) {
    std::uint8_t b[4];
    std::memcpy(b, &f, 4);
    out.insert(out.end(), b, b + 4);
  }
};

struct Scanner {
  const std::vector<std::uint8_t>& in;
  // Refers to the reader's own offset, so each read moves the reader on.
  std::size_t& at;
  std::uint8_t Byte() { return in[at++]; }
  std::uint32_t Varint() {
    std::uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b = in[at++];
      v |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
  }
  int Int() {
    std::uint32_t v = Varint();
    // Undoes Writer::Int; the right-hand term is zero for even values and all ones for odd ones,
    // so 3 gives 1 with every bit flipped, which is -2.
    return static_cast<int>((v >> 1) ^ (~(v & 1) + 1));
  }
  float Float() {
    float f;
    std::memcpy(&f, &in[at], 4);
    at += 4;
    return f;
  }
};

}  // namespace

void ReplayTape::Append(const TapeFrame& frame) {
  if (full_) return;
  const std::size_t before = bytes_.size();
  Writer w{bytes_};
  const std::uint32_t reads = static_cast<std::uint32_t>(frame.driving.size());
  std::uint8_t flags = static_cast<std::uint8_t>(std::min(reads, kReadsEscape) << kReadsShift);
  // lastLength_ starts at -1, so a first frame of zero or positive length stores its length, which
  // the reader needs to begin with.
  if (frame.length != lastLength_) flags |= kLength;
  if (!frame.changes.empty()) flags |= kChanges;
  if (frame.focusLost) flags |= kFocus;
  if (frame.held) flags |= kHeld;
  w.Byte(flags);
  if (reads >= kReadsEscape) w.Varint(reads);
  if (flags & kLength) w.Float(frame.length);
  w.Byte(frame.draws);
  if (flags & kChanges) {
    w.Varint(static_cast<std::uint32_t>(frame.changes.size()));
    using Kind = InputChange::Kind;
    for (const InputChange& c : frame.changes) {
      w.Byte(static_cast<std::uint8_t>(c.kind));
      switch (c.kind) {
        case Kind::Press:
        case Kind::Release:
        case Kind::TouchUp: w.Int(c.code); break;
        case Kind::Axis:
          // Code and axis get one byte each here, so only values from 0 to 255 come back
          // unchanged.
          w.Byte(static_cast<std::uint8_t>(c.code));
          w.Byte(static_cast<std::uint8_t>(c.axis));
          w.Float(c.value.x);
          break;
        case Kind::Scroll: w.Float(c.value.x); break;
        case Kind::TouchDown:
        case Kind::TouchMove: w.Int(c.code); [[fallthrough]];
        case Kind::Pointer:
          w.Float(c.value.x);
          w.Float(c.value.y);
          break;
      }
    }
  }
  // Works on a copy, so that a frame that does not fit leaves lastDriving_ as it was.
  DrivingInput last = lastDriving_;
  for (const DrivingInput& d : frame.driving) {
    std::uint8_t mask = 0;
    if (d.steer != last.steer) mask |= kSteer;
    if (d.throttle != last.throttle) mask |= kThrottle;
    if (d.brake != last.brake) mask |= kBrake;
    // The new state travels in the mask itself: pulling the handbrake sets 8 and 16, releasing it
    // sets 8 alone.
    if (d.handbrake != last.handbrake) mask |= kHandbrake | (d.handbrake ? kHandbrakeOn : 0);
    w.Byte(mask);
    if (mask & kSteer) w.Float(d.steer);
    if (mask & kThrottle) w.Float(d.throttle);
    if (mask & kBrake) w.Float(d.brake);
    last = d;
  }
  // The size is known only after writing. Cutting back to the old size keeps whole frames only,
  // and full_ then turns away later ones, which would otherwise follow a gap.
  if (bytes_.size() > kMaxBytes) {
    bytes_.resize(before);
    full_ = true;
    return;
  }
  lastDriving_ = last;
  lastLength_ = frame.length;
  ++frames_;
}

bool ReplayTape::Reader::Next(TapeFrame& frame) {
  if (index_ >= tape_->frames_) return false;
  Scanner r{tape_->bytes_, at_};
  const std::uint8_t flags = r.Byte();
  std::uint32_t reads = flags >> kReadsShift;
  if (reads >= kReadsEscape) reads = r.Varint();
  if (flags & kLength) length_ = r.Float();
  frame.draws = r.Byte();
  frame.length = length_;
  frame.focusLost = (flags & kFocus) != 0;
  frame.held = (flags & kHeld) != 0;
  frame.changes.clear();
  if (flags & kChanges) {
    const std::uint32_t n = r.Varint();
    using Kind = InputChange::Kind;
    for (std::uint32_t i = 0; i < n; ++i) {
      InputChange c;
      c.kind = static_cast<Kind>(r.Byte());
      switch (c.kind) {
        case Kind::Press:
        case Kind::Release:
        case Kind::TouchUp: c.code = r.Int(); break;
        case Kind::Axis:
          c.code = r.Byte();
          c.axis = r.Byte();
          c.value.x = r.Float();
          break;
        case Kind::Scroll: c.value.x = r.Float(); break;
        case Kind::TouchDown:
        case Kind::TouchMove: c.code = r.Int(); [[fallthrough]];
        case Kind::Pointer:
          c.value.x = r.Float();
          c.value.y = r.Float();
          break;
      }
      frame.changes.push_back(c);
    }
  }
  frame.driving.clear();
  for (std::uint32_t i = 0; i < reads; ++i) {
    const std::uint8_t mask = r.Byte();
    if (mask & kSteer) driving_.steer = r.Float();
    if (mask & kThrottle) driving_.throttle = r.Float();
    if (mask & kBrake) driving_.brake = r.Float();
    if (mask & kHandbrake) driving_.handbrake = (mask & kHandbrakeOn) != 0;
    // A mask of zero still adds an entry, the same input again, so the list has one entry per
    // recorded read.
    frame.driving.push_back(driving_);
  }
  ++index_;
  return true;
}

std::string ReplayTape::Identity() const {
  const std::size_t h = std::hash<std::string>{}(randomState);
  static const char* kHex = "0123456789abcdef";
  std::string id = scene + " #";
  // Takes the low 32 bits of the hash, highest digit first. std::hash promises equal results only
  // within one run of a program, so compare these names within a run.
  for (int i = 0; i < 8; ++i) id += kHex[(h >> (28 - 4 * i)) & 0xf];
  return id;
}

}  // namespace rr
