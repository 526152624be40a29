#pragma once
// The outcome of reading or writing one file, in words the user can act on.
#include <string>

namespace varo {

struct IoStatus {
  bool ok = true;
  std::string message;  // empty on success; names the file and the reason otherwise

  explicit operator bool() const { return ok; }

  static IoStatus Success() { return {}; }
  static IoStatus CannotRead(const std::string& path, const std::string& reason) {
    return {false, "无法读取文件“" + path + "”：" + reason};
  }
  static IoStatus CannotWrite(const std::string& path, const std::string& reason) {
    return {false, "无法写入文件“" + path + "”：" + reason};
  }
};

}  // namespace varo
