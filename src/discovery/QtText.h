#pragma once
// Text of the protocol layer (UTF-8 std::string) for the Qt side.

#include <QString>
#include <string>

namespace zeph::discovery {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace zeph::discovery
