// Measures the player data store on this machine: the cost of one committed write, of one
// write of three keys together, of one read and of one Save. Not part of the build; compile by hand
// from the repository root:
//   g++ -std=c++20 -O2 -I. tools/bench/store_bench.cpp engine/storage/key_value_store.cpp
//   engine/base/log.cpp -lsqlite3 -o /tmp/store_bench && /tmp/store_bench [folder]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/key_value_store.h"

namespace {

double MicrosSince(std::chrono::steady_clock::time_point start, int count) {
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count() / count;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path folder =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "kx_store_bench";
  fs::remove_all(folder);
  auto store = kx::KeyValueStore::Open(folder);

  constexpr int kWrites = 5000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kWrites; ++i) store->SetInt("main_level_stars" + std::to_string(i % 200), i);
  std::printf("SetInt:    %8.1f us per write (%d writes, each committed)\n",
              MicrosSince(start, kWrites), kWrites);

  // A purchase: the coins, the ownership and the skin in use, in one transaction.
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kWrites; ++i) {
    store->SetMany({{"user_coin", i},
                    {"get_ball_skin_data" + std::to_string(i % 12), 1},
                    {"current_ball_skin", i % 12}});
  }
  std::printf("SetMany:   %8.1f us per write of 3 keys (%d writes, each committed)\n",
              MicrosSince(start, kWrites), kWrites);

  start = std::chrono::steady_clock::now();
  long sum = 0;
  for (int i = 0; i < kWrites; ++i)
    sum += store->GetInt("main_level_stars" + std::to_string(i % 200));
  std::printf("GetInt:    %8.1f us per read (checksum %ld)\n", MicrosSince(start, kWrites), sum);

  constexpr int kSaves = 20;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSaves; ++i) {
    store->SetInt("user_coin", i);
    store->Save();
  }
  std::printf("Set+Save:  %8.1f us per save (%d saves)\n", MicrosSince(start, kSaves), kSaves);

  start = std::chrono::steady_clock::now();
  store.reset();
  store = kx::KeyValueStore::Open(folder);
  std::printf("Reopen:    %8.1f us (quick_check included), %zu keys\n", MicrosSince(start, 1),
              store->All().size());
  store.reset();
  fs::remove_all(folder);
  return 0;
}
