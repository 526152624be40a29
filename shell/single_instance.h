// SPDX-License-Identifier: Apache-2.0
#pragma once
// One running copy per user: the first start holds the lock "Varo" until it
// ends; a later start finds it held.
#include <QLockFile>
#include <QString>
#include <memory>

namespace varo::shell {

class SingleInstance {
 public:
  // The lock lives in the user's runtime folder unless a folder is given.
  explicit SingleInstance(const QString& folder = {});
  // True when no other running copy holds the lock; it is then held until
  // this object goes.
  bool Acquire();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace varo::shell
