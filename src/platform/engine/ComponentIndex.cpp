/*
 * Keeps the engine's lists of components, by concrete class and by overridden frame hook, and the
 * type queries that run over the class buckets. Add files a component in its bucket and hook
 * lists, Remove leaves null holes, and Compact closes them while renumbering the places the
 * components carry. A query tests a bucket by running its type check on one sample component, so a
 * bucket that is empty when the query is made gets decided at its next Add.
 */
#include "platform/engine/ComponentIndex.h"

#include <atomic>

namespace rr {
namespace {

// Built on first use, so a registration that runs during another source's static initialization
// still finds the table constructed.
std::unordered_map<std::type_index, std::uint8_t>& HookTable() {
  static std::unordered_map<std::type_index, std::uint8_t> table;
  return table;
}

// Counts from 1 because a query slot's serial of 0 means that it belongs to no index yet.
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

void RecordComponentHooks(const std::type_info& type, std::uint8_t hooks) { HookTable()[type] = hooks; }

std::uint8_t RecordedComponentHooks(const std::type_info& type) {
  auto it = HookTable().find(type);
  return it == HookTable().end() ? std::uint8_t{kAllHooks} : it->second;
}

void ComponentList::Compact() {
  if (holes == 0) return;
  std::size_t w = 0;
  for (Component* c : items)
    if (c) {
      // Example: [a, null, b] becomes [a, b] and b's place changes from 2 to 1. w never passes the
      // read position, so no unread entry is overwritten.
      c->*slot = static_cast<std::uint32_t>(w);
      items[w++] = c;
    }
  items.resize(w);
  holes = 0;
}

void ComponentList::Clear() {
  for (Component* c : items)
    if (c) c->*slot = kNotListed;
  items.clear();
  holes = 0;
}

ComponentIndex::ComponentIndex() : serial(NextSerial()) {}
ComponentIndex::~ComponentIndex() { Clear(); }

void ComponentIndex::Add(Component& c) {
  auto& bucket = buckets[std::type_index(typeid(c))];
  if (!bucket) {
    bucket = std::make_unique<Bucket>();
    bucket->hooks = RecordedComponentHooks(typeid(c));
    bucketOrder.push_back(bucket.get());
    for (auto& q : queries) Decide(*q, *bucket, c);
  } else if (!bucket->undecided.empty()) {
    for (Query* q : bucket->undecided) Decide(*q, *bucket, c);
    bucket->undecided.clear();
  }
  bucket->list.Add(c);
  c.typeList = &bucket->list;
  c.hooks = bucket->hooks | kHooksRecorded;
  if (ListenHooks(c)) ++listenerChanges;
  if (c.hooks & kFrameHooks) firstFrames.Add(c);
  if (c.hooks & kHookPhysicsStep) physicsSteps.Add(c);
  if (c.hooks & kHookEveryFrame) everyFrames.Add(c);
}

void ComponentIndex::Remove(Component& c) {
  if (ListenHooks(c)) ++listenerChanges;
  if (c.typeList) c.typeList->Remove(c);
  c.typeList = nullptr;
  firstFrames.Remove(c);
  physicsSteps.Remove(c);
  everyFrames.Remove(c);
  anyRemoved = true;
}

void ComponentIndex::Compact() {
  if (!anyRemoved) return;
  for (Bucket* b : bucketOrder) b->list.Compact();
  firstFrames.Compact();
  physicsSteps.Compact();
  everyFrames.Compact();
  anyRemoved = false;
}

void ComponentIndex::Clear() {
  for (Bucket* b : bucketOrder) {
    for (Component* c : b->list.items)
      if (c) c->typeList = nullptr;
    b->list.Clear();
  }
  firstFrames.Clear();
  physicsSteps.Clear();
  everyFrames.Clear();
  anyRemoved = false;
}

void ComponentIndex::Decide(Query& q, Bucket& b, const Component& sample) {
  if (q.isA(sample)) q.matches.push_back(&b);
}

ComponentIndex::Query* ComponentIndex::MakeQuery(bool (*isA)(const Component&)) const {
  queries.push_back(std::make_unique<Query>());
  Query* q = queries.back().get();
  q->isA = isA;
  for (Bucket* b : bucketOrder) {
    const Component* sample = nullptr;
    for (Component* c : b->list.items)
      if (c) {
        sample = c;
        break;
      }
    if (sample) {
      Decide(*q, *b, *sample);
    } else {
      b->undecided.push_back(q);  // decided by the next component of that class
    }
  }
  return q;
}

}  // namespace rr
