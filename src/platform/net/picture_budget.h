#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

namespace tc {

class PictureBudget;

/// Bytes taken from a picture budget, given back when the share ends.
class BudgetShare {
 public:
  BudgetShare() = default;
  BudgetShare(BudgetShare&& other) noexcept;
  BudgetShare& operator=(BudgetShare&& other) noexcept;
  ~BudgetShare();
  std::size_t bytes() const { return bytes_; }
  /// Gives back what the share holds beyond `bytes`.
  void shrinkTo(std::size_t bytes);

 private:
  friend class PictureBudget;
  BudgetShare(PictureBudget* budget, int pool, std::size_t bytes)
      : budget_(budget), pool_(pool), bytes_(bytes) {}
  PictureBudget* budget_ = nullptr;
  int pool_ = 0;
  std::size_t bytes_ = 0;
};

/// The memory that all the pictures of a run take together, asked for before it is taken.
/// It is one budget in four parts, so that no stage can starve the one that frees it:
/// the bodies in flight; the decoders' working memory with the pixels they decode; the
/// pixels kept as textures, while they are drawn; and the small bodies kept to decode a
/// picture again once its texture has made room for others.
class PictureBudget {
 public:
  enum class Pool { bodies, decoding, kept, keptBodies };

  /// The budget of the app's pictures at `pixelDensity` pixels a unit: the kept pixels grow
  /// with its square, as the pictures do.
  explicit PictureBudget(int pixelDensity = 1);
  /// The sizes of the parts, in bytes: without `keptBodies` no body is kept.
  PictureBudget(std::size_t bodies, std::size_t decoding, std::size_t kept,
                std::size_t keptBodies = 0);

  std::size_t size(Pool pool) const { return size_[index(pool)]; }
  std::size_t inUse(Pool pool) const;
  /// The whole budget's peak use so far, all parts together.
  std::size_t peak() const;

  /// `bytes` of `pool` when they are free now; nothing otherwise.
  std::optional<BudgetShare> tryTake(Pool pool, std::size_t bytes);
  /// Waits until `bytes` of `pool` are free and takes them; nothing at once when they are
  /// more than the whole part, or once `cancelled` turns true.
  std::optional<BudgetShare> take(Pool pool, std::size_t bytes,
                                  const std::atomic<bool>* cancelled);
  /// Wakes the waits in take(), which then look at `cancelled` again.
  void wakeAll();
  /// Called after bytes of the bodies' part are given back, from the thread that gave them
  /// and under the budget's lock: a transfer that waits for its share tries again. Once
  /// onBodiesGiven(nullptr) has returned, the earlier `f` is never called again.
  void onBodiesGiven(std::function<void()> f);

 private:
  friend class BudgetShare;
  static int index(Pool p) { return static_cast<int>(p); }
  bool fitsLocked(int pool, std::size_t bytes) const;
  void takeLocked(int pool, std::size_t bytes);
  void give(int pool, std::size_t bytes);

  static constexpr int kPools = 4;
  std::size_t size_[kPools];
  mutable std::mutex mutex_;
  std::condition_variable given_;
  std::size_t used_[kPools] = {};
  std::size_t peak_ = 0;
  std::function<void()> bodiesGiven_;
};

}  // namespace tc
