#pragma once
// Snapshots of this process's own writable memory, for the search: the game has no state
// outside its memory that a play changes, so putting back the pages a play has written puts
// the whole simulation back exactly where it was (its physics contacts, delayed sequences and
// clock included), which no copy of the stage through the scene could do.
//
// A snapshot keeps only the pages that differ from the state at `Capture` (this kernel keeps
// no soft-dirty bits, so pages are compared). A restore right after a snapshot writes only the
// pages of the two; after a play it compares every page. Snapshots live in memory shared between
// processes, so one search worker can restore what another stored.
//
// Rules for the caller: take `Capture` once the stage is loaded, after `PrepareAllocator`
// and before any other thread or process is started; between `Capture` and the end, keep
// everything that must not be put back on the stack or in the shared slots (the heap and every
// global are put back), and do not map or unmap memory.

#include <cstddef>
#include <cstdint>

// AddressSanitizer and ThreadSanitizer keep shadow memory: terabytes of writable mappings.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KX_SHADOW_MEMORY 1
#endif
#endif

class MemorySnapshots {
 public:
  /// False in a build with a sanitizer's shadow memory, far too large to snapshot.
#ifdef KX_SHADOW_MEMORY
  static constexpr bool kAvailable = false;
#else
  static constexpr bool kAvailable = true;
#endif

  /// Makes the heap grow in one big step and never shrink or map blocks of its own, so that
  /// the memory that holds the game's state stays where `Capture` found it. Call before the
  /// game loads.
  static void PrepareAllocator();

  /// Records the process's writable memory as the base that snapshots differ from, and
  /// reserves `slots` shared snapshot slots. False (with a line on stderr) when the page map
  /// cannot be read or the memory cannot be reserved.
  bool Capture(int slots);
  ~MemorySnapshots();

  /// Stores the process's current state in `slot`; false when it does not fit.
  bool Store(int slot);
  /// Puts back the state stored in `slot`, or the base for -1.
  bool Restore(int slot);

 private:
  struct Region {
    std::uintptr_t start;
    std::size_t pages;
    std::size_t firstPage;  // index of its first page among all regions' pages
  };
  struct Slot;  // in shared memory: a page count, the page indices, the pages

  bool ReadPresent();  // fills present_ with the indices of the pages in memory now
  Slot* SlotAt(int slot) const;
  unsigned char* SlotPages(Slot* slot) const;
  unsigned char* PageAt(std::size_t index) const;
  const unsigned char* BasePage(std::size_t index) const;

  static constexpr int kMaxRegions = 512;
  Region regions_[kMaxRegions];
  int regionCount_ = 0;
  std::size_t pageCount_ = 0;
  std::uintptr_t heapEnd_ = 0;
  // Mapped memory, outside the regions: none of it is ever put back.
  std::int64_t* baseOffset_ = nullptr;  // per page: where in base_ it is, or -1 for zeros
  unsigned char* base_ = nullptr;       // the pages at `Capture`, then a page of zeros
  std::uint32_t* present_ = nullptr;
  std::size_t presentCount_ = 0;
  std::uint32_t* inSlot_ = nullptr;  // per page: in the slot being restored
  std::uint32_t* live_ = nullptr;    // the pages that differed from the base at the last Store
  std::size_t liveCount_ = 0;
  bool liveIsStored_ = false;         // nothing has run since the last Store
  std::uint64_t* pagemap_ = nullptr;  // a scratch row of the kernel's page map
  unsigned char* slots_ = nullptr;
  std::size_t slotBytes_ = 0;
  std::size_t slotCapacity_ = 0;  // pages per slot
  int slotCount_ = 0;
  std::size_t mappedBytes_[6] = {};
  int pagemapFd_ = -1;
  int pagemapOwner_ = -1;  // the process whose page map pagemapFd_ reads
};
