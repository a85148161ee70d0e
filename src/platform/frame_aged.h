#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace tc {

/// What a frame made and the next frames may use again, kept by the frame that last used it:
/// the caches of layouts, text textures, rotated texts and line parts. Each entry costs its
/// owner something (bytes, or 1 to count entries); while the cache costs more than its budget,
/// every entry not used in its last `keptFrames` frames, this one included, goes. What recent
/// frames used stays whatever it costs, so that a screen whose entries alone are over the
/// budget still makes each of them once, when it comes into view.
///
/// Ages count frames, not lookups or draw calls: the owner calls nextFrame() once per frame.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class FrameAgedCache {
 public:
  /// `drop` is called on every entry that goes, by age or by clear().
  FrameAgedCache(size_t budget, int keptFrames, std::function<void(Value&)> drop = {})
      : budget_(budget), kept_(keptFrames), drop_(std::move(drop)) {}
  ~FrameAgedCache() { clear(); }
  FrameAgedCache(const FrameAgedCache&) = delete;
  FrameAgedCache& operator=(const FrameAgedCache&) = delete;

  /// Starts the next frame.
  void nextFrame() { ++frame_; }

  /// The entry of `key`, marked as used in this frame; null when there is none.
  template <class K>
  Value* find(const K& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastFrame = frame_;
    return &it->second.value;
  }

  /// The first entry that `pred` accepts, not marked as used; null when none does.
  template <class Pred>
  Value* findIf(Pred pred) {
    for (auto& [key, node] : entries_)
      if (pred(node.value)) return &node.value;
    return nullptr;
  }

  /// Adds (or replaces) the entry of `key`, used in this frame, then lets the old ones go if
  /// the cache is over its budget.
  Value& add(Key key, Value value, size_t cost) {
    if (auto it = entries_.find(key); it != entries_.end()) erase(it);
    auto it = entries_.emplace(std::move(key), Node{std::move(value), cost, frame_}).first;
    cost_ += cost;
    if (cost_ > budget_) sweep();
    return it->second.value;
  }

  /// Drops every entry.
  void clear() {
    while (!entries_.empty()) erase(entries_.begin());
  }

  size_t cost() const { return cost_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Node {
    Value value;
    size_t cost = 0;
    long long lastFrame = 0;
  };
  using Map = std::unordered_map<Key, Node, Hash, Equal>;

  void erase(typename Map::iterator it) {
    if (drop_) drop_(it->second.value);
    cost_ -= it->second.cost;
    entries_.erase(it);
  }

  void sweep() {
    // After a sweep the cache holds only entries of the kept frames, so a second sweep in
    // the same frame would find nothing to drop.
    if (sweptIn_ == frame_) return;
    sweptIn_ = frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
      auto next = std::next(it);
      if (it->second.lastFrame + kept_ <= frame_) erase(it);
      it = next;
    }
  }

  size_t budget_;
  int kept_;
  std::function<void(Value&)> drop_;
  size_t cost_ = 0;
  long long frame_ = 0;
  long long sweptIn_ = -1;
  Map entries_;
};

}  // namespace tc
