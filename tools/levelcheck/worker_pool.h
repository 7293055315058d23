#pragma once
// Worker processes forked once from a loaded stage, each running jobs with a function of
// the caller's and sending back plain results through a pipe. With memory snapshots, a worker
// puts the game back before each job, so the work pays neither for the game's start-up nor for
// a fork per play.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>
#include <vector>

namespace pipes {

inline bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

inline bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace pipes

template <typename Job, typename Result>
class WorkerPool {
  static_assert(std::is_trivially_copyable_v<Job> && std::is_trivially_copyable_v<Result>,
                "jobs and results go through pipes");

 public:
  /// Forks `count` workers that answer each job with `run(job)`. `run` and everything it
  /// keeps between jobs must live on the caller's stack or have existed when the snapshots
  /// were captured: the heap is put back by the snapshots.
  template <typename Run>
  WorkerPool(int count, Run& run) {
    std::fflush(nullptr);
    for (int i = 0; i < count; ++i) {
      int toWorker[2], fromWorker[2];
      if (pipe2(toWorker, O_CLOEXEC) != 0) break;
      if (pipe2(fromWorker, O_CLOEXEC) != 0) {
        close(toWorker[0]);
        close(toWorker[1]);
        break;
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(toWorker[1]);
        close(fromWorker[0]);
        for (const Worker& w : workers_) {
          close(w.send);
          close(w.receive);
        }
        Job job;
        while (pipes::ReadAll(toWorker[0], &job, sizeof job)) {
          const Result result = run(job);
          if (!pipes::WriteAll(fromWorker[1], &result, sizeof result)) break;
        }
        _exit(0);
      }
      close(toWorker[0]);
      close(fromWorker[1]);
      if (pid < 0) {
        std::perror("korvalix-levelcheck: fork");
        close(toWorker[1]);
        close(fromWorker[0]);
        break;
      }
      workers_.push_back({pid, toWorker[1], fromWorker[0]});
    }
  }

  ~WorkerPool() {
    for (const Worker& w : workers_) {
      if (w.send >= 0) close(w.send);  // the worker reads the end and leaves
      close(w.receive);
      waitpid(w.pid, nullptr, 0);
    }
  }

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  bool ok() const { return !workers_.empty(); }

  /// Runs every job, one per worker at a time; `done[i]` says whether job i came back.
  std::vector<Result> RunAll(const std::vector<Job>& jobs, std::vector<bool>& done) {
    std::vector<Result> results(jobs.size());
    done.assign(jobs.size(), false);
    std::vector<std::size_t> busy(workers_.size(), kIdle);
    std::size_t next = 0;
    std::size_t running = 0;
    while (next < jobs.size() || running > 0) {
      for (std::size_t w = 0; w < workers_.size() && next < jobs.size(); ++w) {
        if (busy[w] != kIdle || workers_[w].send < 0) continue;
        if (pipes::WriteAll(workers_[w].send, &jobs[next], sizeof(Job))) {
          busy[w] = next;
          ++running;
        }
        ++next;
      }
      std::vector<pollfd> waiting;
      std::vector<std::size_t> owner;
      for (std::size_t w = 0; w < workers_.size(); ++w) {
        if (busy[w] == kIdle) continue;
        waiting.push_back({workers_[w].receive, POLLIN, 0});
        owner.push_back(w);
      }
      if (waiting.empty()) break;  // every worker is gone
      if (poll(waiting.data(), waiting.size(), -1) < 0) continue;
      for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (!(waiting[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const std::size_t w = owner[i];
        Result r;
        if (pipes::ReadAll(workers_[w].receive, &r, sizeof r)) {
          results[busy[w]] = r;
          done[busy[w]] = true;
        } else {
          // The worker died in the job (it is reaped at the end); no more jobs for it.
          close(workers_[w].send);
          workers_[w].send = -1;
        }
        busy[w] = kIdle;
        --running;
      }
    }
    return results;
  }

 private:
  static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);

  struct Worker {
    pid_t pid;
    int send;
    int receive;
  };

  std::vector<Worker> workers_;
};
