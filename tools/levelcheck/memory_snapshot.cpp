#include "tools/levelcheck/memory_snapshot.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::uint64_t kPresent = 1ull << 63;
// The heap keeps this much room of its own, so that a play never has to grow it.
constexpr std::size_t kHeapRoom = 32u << 20;

void* MapBytes(std::size_t bytes, bool shared) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                 (shared ? MAP_SHARED : MAP_PRIVATE) | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

bool ReadFile(const char* path, char* buffer, std::size_t size, std::size_t& length) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  length = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer + length, size - 1 - length);
    if (n <= 0) break;
    length += static_cast<std::size_t>(n);
  }
  close(fd);
  buffer[length] = 0;
  return length + 1 < size;
}

}  // namespace

struct MemorySnapshots::Slot {
  std::size_t count;
  std::uint32_t pages[1];  // `capacity` of them, then the pages themselves
};

void MemorySnapshots::PrepareAllocator() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  mallopt(M_TOP_PAD, static_cast<int>(kHeapRoom));
  // One big block taken and given back leaves the room at the top of the heap.
  void* room = std::malloc(kHeapRoom);
  std::free(room);
}

bool MemorySnapshots::Capture(int slots) {
  // The map of this process, read into mapped memory (left out of the regions) without the
  // heap: nothing may allocate while it is taken.
  constexpr std::size_t kMapsBytes = 1 << 18;
  char* maps = static_cast<char*>(MapBytes(kMapsBytes, false));
  std::size_t length = 0;
  if (!maps || !ReadFile("/proc/self/maps", maps, kMapsBytes, length)) {
    std::fprintf(stderr, "korvalix-levelcheck: cannot read this process's memory map\n");
    if (maps) munmap(maps, kMapsBytes);
    return false;
  }
  const auto mapsAt = reinterpret_cast<std::uintptr_t>(maps);
  heapEnd_ = reinterpret_cast<std::uintptr_t>(sbrk(0));
  for (char* line = maps; *line && regionCount_ < kMaxRegions;) {
    char* end = std::strchr(line, '\n');
    if (end) *end = 0;
    unsigned long from = 0, to = 0;
    char perms[8] = {};
    int nameAt = 0;
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &from, &to, perms, &nameAt) >= 3) {
      const char* name = line + nameAt;
      // Private writable memory, but not the stack (the caller's loop lives there), nor the
      // kernel's pages, nor this buffer.
      const bool wanted =
          perms[0] == 'r' && perms[1] == 'w' && perms[3] == 'p' &&
          std::strncmp(name, "[stack]", 7) != 0 && std::strncmp(name, "[vvar]", 6) != 0 &&
          std::strncmp(name, "[vsyscall]", 10) != 0 && !(from <= mapsAt && mapsAt < to);
      if (wanted) {
        regions_[regionCount_++] = {from, (to - from) / kPage, pageCount_};
        pageCount_ += (to - from) / kPage;
      }
    }
    if (!end) break;
    line = end + 1;
  }
  munmap(maps, kMapsBytes);
  std::size_t widest = 0;
  for (int i = 0; i < regionCount_; ++i) widest = std::max(widest, regions_[i].pages);
  mappedBytes_[0] = widest * sizeof(std::uint64_t);
  mappedBytes_[1] = pageCount_ * sizeof(std::int64_t);
  mappedBytes_[2] = pageCount_ * sizeof(std::uint32_t);
  mappedBytes_[3] = pageCount_ * sizeof(std::uint32_t) * 2;
  pagemap_ = static_cast<std::uint64_t*>(MapBytes(mappedBytes_[0], false));
  baseOffset_ = static_cast<std::int64_t*>(MapBytes(mappedBytes_[1], false));
  present_ = static_cast<std::uint32_t*>(MapBytes(mappedBytes_[2], false));
  inSlot_ = static_cast<std::uint32_t*>(MapBytes(mappedBytes_[3], false));
  if (!pagemap_ || !baseOffset_ || !present_ || !inSlot_) return false;
  live_ = inSlot_ + pageCount_;
  if (!ReadPresent()) {
    std::fprintf(stderr, "korvalix-levelcheck: cannot read this process's page map\n");
    return false;
  }
  // What the pages hold now: the base every snapshot differs from.
  for (std::size_t i = 0; i < pageCount_; ++i) baseOffset_[i] = -1;
  for (std::size_t i = 0; i < presentCount_; ++i)
    baseOffset_[present_[i]] = static_cast<std::int64_t>(i * kPage);
  mappedBytes_[4] = (presentCount_ + 1) * kPage;
  base_ = static_cast<unsigned char*>(MapBytes(mappedBytes_[4], false));
  if (!base_) return false;
  for (std::size_t i = 0; i < presentCount_; ++i)
    std::memcpy(base_ + i * kPage, PageAt(present_[i]), kPage);
  // A slot holds every page that was there at the start, and as many again.
  slotCapacity_ = 2 * presentCount_ + 256;
  slotBytes_ = (sizeof(Slot) + slotCapacity_ * sizeof(std::uint32_t) + kPage - 1) / kPage * kPage +
               slotCapacity_ * kPage;
  slotCount_ = slots;
  mappedBytes_[5] = slotBytes_ * static_cast<std::size_t>(slots);
  if (slots == 0) return true;  // only the base, to go back to
  slots_ = static_cast<unsigned char*>(MapBytes(mappedBytes_[5], true));
  if (!slots_) {
    std::fprintf(stderr, "korvalix-levelcheck: cannot reserve %d snapshots\n", slots);
    return false;
  }
  return true;
}

MemorySnapshots::~MemorySnapshots() {
  void* maps[6] = {pagemap_, baseOffset_, present_, inSlot_, base_, slots_};
  for (int i = 0; i < 6; ++i) {
    if (maps[i]) munmap(maps[i], mappedBytes_[i]);
  }
  if (pagemapFd_ >= 0) close(pagemapFd_);
}

unsigned char* MemorySnapshots::PageAt(std::size_t index) const {
  // The last region that starts at or before the page.
  int lo = 0, hi = regionCount_ - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (regions_[mid].firstPage <= index)
      lo = mid;
    else
      hi = mid - 1;
  }
  return reinterpret_cast<unsigned char*>(regions_[lo].start +
                                          (index - regions_[lo].firstPage) * kPage);
}

const unsigned char* MemorySnapshots::BasePage(std::size_t index) const {
  const std::int64_t at = baseOffset_[index];
  return at >= 0 ? base_ + at : base_ + (mappedBytes_[4] - kPage);  // the page of zeros
}

MemorySnapshots::Slot* MemorySnapshots::SlotAt(int slot) const {
  return reinterpret_cast<Slot*>(slots_ + slotBytes_ * static_cast<std::size_t>(slot));
}

unsigned char* MemorySnapshots::SlotPages(Slot* slot) const {
  return reinterpret_cast<unsigned char*>(slot) + slotBytes_ - slotCapacity_ * kPage;
}

bool MemorySnapshots::ReadPresent() {
  if (reinterpret_cast<std::uintptr_t>(sbrk(0)) != heapEnd_) {
    std::fprintf(stderr, "korvalix-levelcheck: the heap grew past its snapshot room\n");
    return false;
  }
  // The page map belongs to the process that opened it: a forked worker opens its own.
  if (pagemapOwner_ != getpid()) {
    if (pagemapFd_ >= 0) close(pagemapFd_);
    pagemapFd_ = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    pagemapOwner_ = getpid();
    if (pagemapFd_ < 0) return false;
  }
  presentCount_ = 0;
  for (int i = 0; i < regionCount_; ++i) {
    const Region& r = regions_[i];
    const off_t at = static_cast<off_t>(r.start / kPage * sizeof(std::uint64_t));
    if (pread(pagemapFd_, pagemap_, r.pages * sizeof(std::uint64_t), at) !=
        static_cast<ssize_t>(r.pages * sizeof(std::uint64_t))) {
      return false;
    }
    for (std::size_t p = 0; p < r.pages; ++p) {
      if (pagemap_[p] & kPresent)
        present_[presentCount_++] = static_cast<std::uint32_t>(r.firstPage + p);
    }
  }
  return true;
}

bool MemorySnapshots::Store(int slot) {
  if (slot < 0 || slot >= slotCount_ || !ReadPresent()) return false;
  Slot* s = SlotAt(slot);
  unsigned char* pages = SlotPages(s);
  s->count = 0;
  for (std::size_t i = 0; i < presentCount_; ++i) {
    const std::uint32_t index = present_[i];
    const unsigned char* page = PageAt(index);
    if (std::memcmp(page, BasePage(index), kPage) == 0) continue;
    if (s->count == slotCapacity_) {
      std::fprintf(stderr, "korvalix-levelcheck: a snapshot does not fit its slot\n");
      return false;
    }
    s->pages[s->count] = index;
    live_[s->count] = index;
    std::memcpy(pages + s->count * kPage, page, kPage);
    ++s->count;
  }
  liveCount_ = s->count;
  liveIsStored_ = true;
  return true;
}

bool MemorySnapshots::Restore(int slot) {
  if (slot >= slotCount_) return false;
  Slot* s = slot >= 0 ? SlotAt(slot) : nullptr;
  const std::size_t count = s ? s->count : 0;
  const unsigned char* pages = s ? SlotPages(s) : nullptr;
  for (std::size_t i = 0; i < count; ++i) inSlot_[s->pages[i]] = 1;
  if (liveIsStored_) {
    // Nothing has run since the last Store: only its pages differ from the base.
    for (std::size_t i = 0; i < liveCount_; ++i) {
      if (!inSlot_[live_[i]]) std::memcpy(PageAt(live_[i]), BasePage(live_[i]), kPage);
    }
  } else {
    if (!ReadPresent()) return false;
    for (std::size_t i = 0; i < presentCount_; ++i) {
      const std::uint32_t index = present_[i];
      if (inSlot_[index]) continue;
      unsigned char* page = PageAt(index);
      const unsigned char* base = BasePage(index);
      if (std::memcmp(page, base, kPage) != 0) std::memcpy(page, base, kPage);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    inSlot_[s->pages[i]] = 0;
    live_[i] = s->pages[i];
    std::memcpy(PageAt(s->pages[i]), pages + i * kPage, kPage);
  }
  liveCount_ = count;
  // The game runs on from here: what it writes is unknown until the next Store.
  liveIsStored_ = false;
  return true;
}
