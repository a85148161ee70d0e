/*
 * Counts bytes against four fixed part sizes under one mutex. tryTake() and take() raise a part's
 * count and hand out a share; the share lowers it again through give(), which wakes the waits in
 * take() and, for the bodies' part, calls the callback. A share points back at its budget, so the
 * budget must outlive the shares that still hold bytes.
 */
#include "platform/net/picture_budget.h"

#include <algorithm>
#include <utility>

#include "platform/budgets.h"

namespace tc {

// Clearing the source's pointer keeps its destructor from giving the same bytes back a second
// time.
BudgetShare::BudgetShare(BudgetShare&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)),
      pool_(other.pool_),
      bytes_(std::exchange(other.bytes_, 0)) {}

BudgetShare& BudgetShare::operator=(BudgetShare&& other) noexcept {
  // Without this check a self-assignment would give the bytes back and still hold them, so they
  // would be given twice.
  if (this != &other) {
    if (budget_) budget_->give(pool_, bytes_);
    budget_ = std::exchange(other.budget_, nullptr);
    pool_ = other.pool_;
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

BudgetShare::~BudgetShare() {
  if (budget_) budget_->give(pool_, bytes_);
}

void BudgetShare::shrinkTo(std::size_t bytes) {
  // The early return also keeps the subtraction below from wrapping: a share can shrink but never
  // grow.
  if (!budget_ || bytes >= bytes_) return;
  budget_->give(pool_, bytes_ - bytes);
  bytes_ = bytes;
}

// A density of 2 makes the kept part four times as large; zero or a negative density counts as 1.
PictureBudget::PictureBudget(int pixelDensity)
    : PictureBudget(kPictureBodyBytes, kPictureDecodeBytes,
                    kPictureKeptBytes * std::max(1, pixelDensity) * std::max(1, pixelDensity),
                    kPictureKeptBodyBytes) {}

PictureBudget::PictureBudget(std::size_t bodies, std::size_t decoding, std::size_t kept,
                             std::size_t keptBodies)
    : size_{bodies, decoding, kept, keptBodies} {}

std::size_t PictureBudget::inUse(Pool pool) const {
  std::lock_guard lock(mutex_);
  return used_[index(pool)];
}

std::size_t PictureBudget::peak() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

bool PictureBudget::fitsLocked(int pool, std::size_t bytes) const {
  // used_ never exceeds size_, so this subtraction cannot wrap, whereas used_ plus a huge request
  // could.
  return bytes <= size_[pool] - used_[pool];
}

void PictureBudget::takeLocked(int pool, std::size_t bytes) {
  used_[pool] += bytes;
  std::size_t all = 0;
  for (std::size_t used : used_) all += used;
  peak_ = std::max(peak_, all);
}

std::optional<BudgetShare> PictureBudget::tryTake(Pool pool, std::size_t bytes) {
  std::lock_guard lock(mutex_);
  if (!fitsLocked(index(pool), bytes)) return std::nullopt;
  takeLocked(index(pool), bytes);
  return BudgetShare(this, index(pool), bytes);
}

std::optional<BudgetShare> PictureBudget::take(Pool pool, std::size_t bytes,
                                               const std::atomic<bool>* cancelled) {
  const int p = index(pool);
  std::unique_lock lock(mutex_);
  // Such a request could never fit, so waiting for it would only end by cancellation.
  if (bytes > size_[p]) return std::nullopt;
  given_.wait(lock, [&] { return (cancelled && *cancelled) || fitsLocked(p, bytes); });
  if (cancelled && *cancelled) return std::nullopt;
  takeLocked(p, bytes);
  return BudgetShare(this, p, bytes);
}

void PictureBudget::wakeAll() {
  // Holding the lock means that a flag set before this call cannot slip in between a waiter's
  // check and its sleep.
  std::lock_guard lock(mutex_);
  given_.notify_all();
}

void PictureBudget::onBodiesGiven(std::function<void()> f) {
  std::lock_guard lock(mutex_);
  bodiesGiven_ = std::move(f);
}

void PictureBudget::give(int pool, std::size_t bytes) {
  std::lock_guard lock(mutex_);  // held while it tells, so that onBodiesGiven(nullptr) is final
  used_[pool] -= bytes;
  given_.notify_all();
  // The callback runs with the mutex held, and the mutex is not recursive: it must not take, give
  // back or query bytes itself.
  if (pool == index(Pool::bodies) && bodiesGiven_) bodiesGiven_();
}

}  // namespace tc
