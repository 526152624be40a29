// SPDX-License-Identifier: Apache-2.0
#include "export/block_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <string_view>
#include <utility>

#include "core/text_codec.h"

namespace varo {

namespace {

// Written data is handed to the disk in pieces of this size; the kernel's
// own write-back would wait for far more.
constexpr off_t kSyncStartBytes = 8 * 1024 * 1024;

// 0 when all bytes were written, errno otherwise.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

BlockWriter::BlockWriter(int fd, bool startSyncEarly, bool encode, FileEncoding encoding)
    : fd_(fd), startSyncEarly_(startSyncEarly), encode_(encode), encoding_(encoding), thread_([this] { Run(); }) {}

BlockWriter::~BlockWriter() {
  Finish();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BlockWriter::Write(std::string& block) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hasBlock_; });
  if (error_ == 0) {
    inHand_.swap(block);
    hasBlock_ = true;
  }
  block.clear();
  lock.unlock();
  changed_.notify_all();
}

int BlockWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hasBlock_ && !busy_; });
  return error_;
}

void BlockWriter::Run() {
  // A write past the file-size limit or into a pipe whose reader has gone
  // raises a signal at the writing thread that would end the program; held
  // back here, the write fails with EFBIG or EPIPE instead and is reported
  // like any other failure.
  sigset_t held;
  ::sigemptyset(&held);
  ::sigaddset(&held, SIGXFSZ);
  ::sigaddset(&held, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &held, nullptr);

  std::string block;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return hasBlock_ || stopping_; });
    if (!hasBlock_) return;
    block.swap(inHand_);
    hasBlock_ = false;
    busy_ = true;
    const bool failed = error_ != 0;
    lock.unlock();
    changed_.notify_all();
    const int error = failed ? 0 : WriteEncoded(block);
    lock.lock();
    if (error_ == 0) error_ = error;
    busy_ = false;
    changed_.notify_all();
  }
}

int BlockWriter::WriteEncoded(const std::string& block) {
  std::string converted;
  try {
    if (encode_) converted = EncodeFileText(block, encoding_);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  const std::string& encoded = encode_ ? converted : block;
  if (const int error = WriteAll(fd_, encoded)) return error;
  written_ += static_cast<off_t>(encoded.size());
  if (startSyncEarly_ && written_ - syncStarted_ >= kSyncStartBytes) {
    // Only starts the writing; a failure shows in the sync before the rename.
    ::sync_file_range(fd_, syncStarted_, written_ - syncStarted_, SYNC_FILE_RANGE_WRITE);
    syncStarted_ = written_;
  }
  return 0;
}

}  // namespace varo
